/*
 * Builds random texts together with the bytes a QR reader should return for them, sized to fit a
 * given version. Capacity derives sizes from the codeword table, and FullestSample and
 * SampleLandingOn use it to choose a unit count for MakeSample. MakeSample places any character
 * the kind depends on, then tops the text up until its byte count reaches the request. TBuilder
 * grows text and bytes side by side. The caller's random generator advances with the draws, so
 * their order determines the sample. The last functions render a module grid as grey pixels and
 * describe how two byte strings differ.
 */
#include "tests/readers/Samples.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace kavrel::readers {
namespace {

// ISO/IEC 18004 Table 7, level L.
constexpr std::array<int32_t, 40> DataCodewordsAtL = {
    19,   34,   55,   80,   108,  136,  156,  194,  232,  274,  324,  370,  428,  461,
    523,  589,  647,  721,  795,  861,  932,  1006, 1094, 1174, 1276, 1370, 1468, 1531,
    1631, 1735, 1843, 1955, 2071, 2191, 2306, 2434, 2566, 2702, 2812, 2956,
};

// The order matters: MakeSample cuts the digits out as the first 10 characters and the letters as
// the next 26.
constexpr std::string_view AlphanumericSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Both ends are inclusive, so a single code point is written with First equal to Last.
struct TRange {
    char32_t First;
    char32_t Last;
};

constexpr TRange PrintableAscii[] = {{0x20, 0x7E}};
constexpr TRange LowerAscii[] = {{'a', 'z'}};
// Starts at 0xA0 and so leaves out the control codes 0x80 to 0x9F.
constexpr TRange Latin1Upper[] = {{0xA0, 0xFF}};
constexpr TRange Latin1Letters[] = {{0xC0, 0xFF}};
constexpr TRange Cyrillic[] = {{0x0410, 0x044F}};
// Two- and three-byte scripts, and the private-use block just above the
// surrogates, where a UTF-8 writer that mishandles the gap would go wrong.
constexpr TRange BeyondLatin1[] = {
    {0x0391, 0x03A1}, {0x03A3, 0x03C9}, {0x0410, 0x044F}, {0x05D0, 0x05EA}, {0x0627, 0x064A}, {0x0905, 0x0939},
    {0x20AC, 0x20AC}, {0x3041, 0x3096}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3}, {0xE000, 0xF8FF}, {0xFF01, 0xFF5E},
};
constexpr TRange Cjk[] = {{0x4E00, 0x9FA5}};
// Emoji, mathematical letters, CJK extension B, Linear B and plane 16 up to
// its last usable code point.
constexpr TRange Supplementary[] = {
    {0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
    {0x1D400, 0x1D7FF}, {0x20000, 0x2A6DF}, {0x10000, 0x1007F}, {0x100000, 0x10FFFD},
};
constexpr TRange Emoji[] = {{0x1F600, 0x1F64F}};

// Picks a range first and a code point within it second, so each range is equally likely whatever
// its size. In BeyondLatin1 the lone 0x20AC comes up as often as the whole of 0x4E00 to 0x9FA5,
// one draw in 12.
template <size_t N>
char32_t Draw(const TRange (&Ranges)[N], std::mt19937& Rng) {
    const TRange& R = Ranges[std::uniform_int_distribution<size_t>(0, N - 1)(Rng)];
    return std::uniform_int_distribution<char32_t>(R.First, R.Last)(Rng);
}

// True once in OneIn calls on average; OneIn must be at least 1.
bool Chance(std::mt19937& Rng, int32_t OneIn) { return std::uniform_int_distribution<int32_t>(1, OneIn)(Rng) == 1; }

int32_t Utf8Length(char32_t C) {
    if (C < 0x80) return 1;
    if (C < 0x800) return 2;
    if (C < 0x10000) return 3;
    return 4;
}

// Builds the UTF-16 text and, beside it, the bytes that must come out.
class TBuilder {
public:
    explicit TBuilder(bool Utf8) : FUtf8(Utf8) {}

    // Adds the mark to the bytes only, not to the text. It counts towards ByteCount, so it uses up
    // three of the requested units.
    void AddMark() { FBytes.insert(FBytes.end(), {0xEF, 0xBB, 0xBF}); }

    void Add(char32_t C) {
        if (C < 0x10000) {
            FText.push_back(static_cast<char16_t>(C));
        } else {
            // For U+1F600 the offset is 0xF600: its upper ten bits give 0xD83D and its lower ten
            // give 0xDE00.
            const char32_t Offset = C - 0x10000;
            FText.push_back(static_cast<char16_t>(0xD800 + (Offset >> 10)));
            FText.push_back(static_cast<char16_t>(0xDC00 + (Offset & 0x3FF)));
        }
        // Without UTF-8 each character is one unit of text and one byte, so both share the same
        // index. C must stay at or below 0xFF here, since the cast drops higher bits.
        if (!FUtf8) {
            FBytes.push_back(static_cast<uint8_t>(C));
        } else if (C < 0x80) {
            FBytes.push_back(static_cast<uint8_t>(C));
        } else if (C < 0x800) {
            FBytes.push_back(static_cast<uint8_t>(0xC0 | (C >> 6)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | (C & 0x3F)));
        } else if (C < 0x10000) {
            FBytes.push_back(static_cast<uint8_t>(0xE0 | (C >> 12)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | (C & 0x3F)));
        } else {
            // U+1F600 comes out as F0 9F 98 80.
            FBytes.push_back(static_cast<uint8_t>(0xF0 | (C >> 18)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | ((C >> 12) & 0x3F)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F)));
            FBytes.push_back(static_cast<uint8_t>(0x80 | (C & 0x3F)));
        }
    }

    // A surrogate without its partner carries no bytes. Callers keep a lone
    // high surrogate away from a following low one, or the two would pair.
    void AddLoneSurrogate(char16_t Unit) { FText.push_back(Unit); }

    // The measure of units for every kind: digits and alphanumeric characters add one byte each,
    // so bytes and characters agree there.
    int32_t ByteCount() const { return static_cast<int32_t>(FBytes.size()); }
    std::u16string& Text() { return FText; }
    std::vector<uint8_t>& Bytes() { return FBytes; }

private:
    bool FUtf8;
    std::u16string FText;
    std::vector<uint8_t> FBytes;
};

enum class TMode { Numeric, Alphanumeric, Byte };

TMode ModeOf(TTextKind Kind) {
    switch (Kind) {
        case TTextKind::Numeric: return TMode::Numeric;
        case TTextKind::Alphanumeric: return TMode::Alphanumeric;
        default: return TMode::Byte;
    }
}

// Rows follow the order of TMode and columns the version groups 1 to 9, 10 to 26 and 27 to 40.
// Byte mode at version 10 reads row 2, column 1, giving 16. Reordering TMode would select the
// wrong rows.
int32_t CountBits(TMode Mode, int32_t Version) {
    const int32_t Range = Version <= 9 ? 0 : Version <= 26 ? 1 : 2;
    constexpr int32_t Bits[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    return Bits[static_cast<int>(Mode)][Range];
}

// The smallest count that leaves room for what MakeSample always places first; anything lower
// would make the text overshoot its size.
int32_t MinimumUnits(TTextKind Kind) {
    switch (Kind) {
        case TTextKind::NonLatin: return 3 + 3;  // the mark and one CJK character
        case TTextKind::Astral: return 3 + 4;    // the mark and one emoji
        case TTextKind::Utf8NoBom: return 2;     // one Cyrillic letter
        default: return 1;
    }
}

TContentEncoding EncodingOf(TTextKind Kind) {
    switch (Kind) {
        case TTextKind::RawBytes: return ceISO88591;
        case TTextKind::Utf8NoBom: return ceUTF8;
        default: return ceAuto;
    }
}

// Tops up to a total of Units, counting what is already there, rather than adding Units more.
// Alphabet must not be empty, or the upper bound of Pick would wrap around.
void FillCharacters(TBuilder& B, int32_t Units, std::string_view Alphabet, std::mt19937& Rng) {
    std::uniform_int_distribution<size_t> Pick(0, Alphabet.size() - 1);
    while (B.ByteCount() < Units) B.Add(static_cast<char32_t>(Alphabet[Pick(Rng)]));
}

// One more character of a UTF-8 kind, drawn so that each kind keeps its mix.
char32_t DrawUtf8(TTextKind Kind, std::mt19937& Rng) {
    // Twelve equal outcomes: NonLatin takes 10 of them beyond Latin-1, Astral splits them 6, 3 and
    // 3, and the remaining case 4, 4, 2 and 2.
    const int32_t Roll = std::uniform_int_distribution<int32_t>(0, 11)(Rng);
    switch (Kind) {
        case TTextKind::NonLatin: return Roll < 10 ? Draw(BeyondLatin1, Rng) : Draw(PrintableAscii, Rng);
        case TTextKind::Astral:
            return Roll < 6 ? Draw(Supplementary, Rng) : Roll < 9 ? Draw(BeyondLatin1, Rng) : Draw(PrintableAscii, Rng);
        default:
            return Roll < 4    ? Draw(PrintableAscii, Rng)
                   : Roll < 8  ? Draw(Latin1Upper, Rng)
                   : Roll < 10 ? Draw(BeyondLatin1, Rng)
                               : Draw(Supplementary, Rng);
    }
}

// Fills to exactly Units bytes. Lone surrogates add text but no bytes, so the text may grow
// without the loop coming nearer its end.
void FillUtf8(TBuilder& B, TTextKind Kind, int32_t Units, std::mt19937& Rng) {
    const bool Oddities = Kind != TTextKind::NonLatin;
    while (B.ByteCount() < Units) {
        const int32_t Room = Units - B.ByteCount();
        if (Oddities && Chance(Rng, 40)) {
            // A lone low surrogate may follow anything we add, since a lone
            // high one is always followed at once by an ASCII letter.
            if (Chance(Rng, 2)) {
                B.AddLoneSurrogate(static_cast<char16_t>(std::uniform_int_distribution<int32_t>(0xDC00, 0xDFFF)(Rng)));
            } else {
                B.AddLoneSurrogate(static_cast<char16_t>(std::uniform_int_distribution<int32_t>(0xD800, 0xDBFF)(Rng)));
                // The letter takes one byte, which always fits because the loop runs only while at
                // least one is left.
                B.Add(Draw(LowerAscii, Rng));
            }
            continue;
        }
        const char32_t C = DrawUtf8(Kind, Rng);
        // A character too long for the remaining room gives way to a one-byte letter. With 2 bytes
        // left, a three-byte character is replaced and the loop goes on with 1 left.
        B.Add(Utf8Length(C) <= Room ? C : Draw(LowerAscii, Rng));
    }
    // One text in four ends on a lone high surrogate. It has to come after the loop, where nothing
    // follows that it could pair with, and it leaves the byte count unchanged.
    if (Oddities && Chance(Rng, 4)) {
        B.AddLoneSurrogate(static_cast<char16_t>(std::uniform_int_distribution<int32_t>(0xD800, 0xDBFF)(Rng)));
    }
}

}  // namespace

std::string KindName(TTextKind Kind) {
    switch (Kind) {
        case TTextKind::Numeric: return "Numeric";
        case TTextKind::Alphanumeric: return "Alphanumeric";
        case TTextKind::Latin1: return "Latin1";
        case TTextKind::NonLatin: return "NonLatin";
        case TTextKind::Astral: return "Astral";
        case TTextKind::RawBytes: return "RawBytes";
        case TTextKind::Utf8NoBom: return "Utf8NoBom";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

int32_t DataCodewordsL(int32_t Version) {
    // Guards the table index, and through this call Capacity also throws for a version out of
    // range.
    if (Version < 1 || Version > 40) throw std::out_of_range("version outside 1..40");
    return DataCodewordsAtL[static_cast<size_t>(Version - 1)];
}

// Version 1 has 19 codewords, or 152 bits. Numeric keeps 138 after the header: 13 groups of three
// digits and 8 bits over for two more, 41 in all. Alphanumeric keeps 139, giving 12 pairs and one
// single, 25. Byte keeps 140, giving 17.
int32_t Capacity(TTextKind Kind, int32_t Version) {
    const TMode Mode = ModeOf(Kind);
    // 4 bits of mode indicator, then the count; the rest carries the data.
    const int32_t Bits = 8 * DataCodewordsL(Version) - 4 - CountBits(Mode, Version);
    switch (Mode) {
        case TMode::Numeric: {
            const int32_t Rest = Bits % 10;  // 10 bits per 3 digits, 7 for 2, 4 for 1
            return 3 * (Bits / 10) + (Rest >= 7 ? 2 : Rest >= 4 ? 1 : 0);
        }
        case TMode::Alphanumeric:  // 11 bits per pair, 6 for a last one
            return 2 * (Bits / 11) + (Bits % 11 >= 6 ? 1 : 0);
        case TMode::Byte: return Bits / 8;
    }
    return 0;
}

// Version is only recorded in the sample and not checked against Units; a caller that needs the
// text to fit must take Units from Capacity.
TSample MakeSample(TTextKind Kind, int32_t Version, int32_t Units, std::mt19937& Rng) {
    if (Units < MinimumUnits(Kind)) throw std::invalid_argument("too few units for the kind");
    const bool Utf8 = Kind == TTextKind::NonLatin || Kind == TTextKind::Astral || Kind == TTextKind::Utf8NoBom;
    TBuilder B(Utf8);
    switch (Kind) {
        case TTextKind::Numeric: FillCharacters(B, Units, AlphanumericSet.substr(0, 10), Rng); break;
        case TTextKind::Alphanumeric:
            // A leading letter keeps ceAuto from settling on numeric mode.
            FillCharacters(B, 1, AlphanumericSet.substr(10, 26), Rng);
            // The letter already counts, so a request for one unit adds nothing here.
            FillCharacters(B, Units, AlphanumericSet, Rng);
            break;
        case TTextKind::Latin1:
            // Drawn from 0xC0 upwards, so that even a one-unit text holds a character outside
            // ASCII.
            B.Add(Draw(Latin1Letters, Rng));
            while (B.ByteCount() < Units) B.Add(Chance(Rng, 2) ? Draw(PrintableAscii, Rng) : Draw(Latin1Upper, Rng));
            break;
        case TTextKind::RawBytes:
            while (B.ByteCount() < Units) B.Add(std::uniform_int_distribution<char32_t>(0, 255)(Rng));
            {
                // Random values may miss zero, so one position is overwritten to make sure a NUL
                // occurs. Text and bytes must change together, and one index serves both because
                // this kind has one byte per character.
                const auto At = std::uniform_int_distribution<size_t>(0, B.Text().size() - 1)(Rng);
                B.Text()[At] = 0;
                B.Bytes()[At] = 0;
            }
            break;
        case TTextKind::NonLatin:
            B.AddMark();
            // Guarantees a character beyond Latin-1 whatever the later draws bring. With the mark
            // it makes 6 bytes, so a request for 6 is already full.
            B.Add(Draw(Cjk, Rng));
            FillUtf8(B, Kind, Units, Rng);
            break;
        case TTextKind::Astral:
            B.AddMark();
            B.Add(Draw(Emoji, Rng));
            FillUtf8(B, Kind, Units, Rng);
            break;
        case TTextKind::Utf8NoBom:
            B.Add(Draw(Cyrillic, Rng));
            FillUtf8(B, Kind, Units, Rng);
            break;
    }
    // The builder is emptied by the moves and must not be used after this.
    return TSample{Kind, Version, std::move(B.Text()), EncodingOf(Kind), std::move(B.Bytes())};
}

TSample FullestSample(TTextKind Kind, int32_t Version, std::mt19937& Rng) {
    return MakeSample(Kind, Version, Capacity(Kind, Version), Rng);
}

TSample SampleLandingOn(TTextKind Kind, int32_t Version, std::mt19937& Rng) {
    // One unit more than the previous version holds, so the text cannot fit there. Numeric at
    // version 2 draws from 42 to 77; version 1 has no predecessor and starts at the kind's
    // minimum.
    const int32_t Lowest = Version == 1 ? MinimumUnits(Kind) : Capacity(Kind, Version - 1) + 1;
    const int32_t Units = std::uniform_int_distribution<int32_t>(Lowest, Capacity(Kind, Version))(Rng);
    return MakeSample(Kind, Version, Units, Rng);
}

// Grid is indexed column first and must be square, since its outer size serves for both
// directions. Pixels start out light, so only dark modules are painted.
std::vector<uint8_t> RenderGrey(const T2DBooleanArray& Grid, int32_t QuietZone, int32_t Scale) {
    const int32_t Modules = static_cast<int32_t>(Grid.size());
    const int32_t Side = (Modules + 2 * QuietZone) * Scale;
    std::vector<uint8_t> Pixels(static_cast<size_t>(Side) * static_cast<size_t>(Side), 255);
    for (int32_t X = 0; X < Modules; ++X) {
        for (int32_t Y = 0; Y < Modules; ++Y) {
            if (!Grid[static_cast<size_t>(X)][static_cast<size_t>(Y)]) continue;
            for (int32_t Dy = 0; Dy < Scale; ++Dy) {
                // With a quiet zone of 4 and a scale of 3, module 0,0 covers rows and columns 12
                // to 14.
                const size_t Row = static_cast<size_t>((Y + QuietZone) * Scale + Dy);
                const auto Begin =
                    Pixels.begin() + static_cast<ptrdiff_t>(Row * static_cast<size_t>(Side) +
                                                            static_cast<size_t>((X + QuietZone) * Scale));
                std::fill(Begin, Begin + Scale, 0);
            }
        }
    }
    return Pixels;
}

std::string Hex(const std::vector<uint8_t>& Bytes, size_t Limit) {
    std::string Out;
    // Room for a space, two hex digits and the terminating zero.
    char Buffer[4];
    for (size_t I = 0; I < Bytes.size() && I < Limit; ++I) {
        std::snprintf(Buffer, sizeof Buffer, I == 0 ? "%02X" : " %02X", Bytes[I]);
        Out += Buffer;
    }
    // The ellipsis marks bytes left out; exactly Limit bytes print without it.
    if (Bytes.size() > Limit) Out += " …";
    return Out;
}

std::string DescribeDifference(const std::vector<uint8_t>& Expected, const std::vector<uint8_t>& Actual) {
    // The comparison stops at the end of the shorter string, so if one is a prefix of the other,
    // At is the shorter length; for equal strings it is their common size.
    const auto Mismatch = std::mismatch(Expected.begin(), Expected.end(), Actual.begin(), Actual.end());
    const size_t At = static_cast<size_t>(Mismatch.first - Expected.begin());
    // Shows up to 8 bytes before the difference, and the test keeps the unsigned subtraction from
    // wrapping. At 20 the window starts at 12; at 5 it starts at 0.
    const size_t From = At < 8 ? 0 : At - 8;
    auto Window = [From](const std::vector<uint8_t>& Bytes) {
        // Clamping both ends gives an empty window when a string stops before From.
        const auto Begin = Bytes.begin() + static_cast<ptrdiff_t>(std::min(From, Bytes.size()));
        const auto End = Bytes.begin() + static_cast<ptrdiff_t>(std::min(From + 24, Bytes.size()));
        return Hex(std::vector<uint8_t>(Begin, End));
    };
    return "expected " + std::to_string(Expected.size()) + " bytes, read " + std::to_string(Actual.size()) +
           "; first difference at byte " + std::to_string(At) + "; from byte " + std::to_string(From) + " expected [" +
           Window(Expected) + "] read [" + Window(Actual) + "]";
}

}  // namespace kavrel::readers
