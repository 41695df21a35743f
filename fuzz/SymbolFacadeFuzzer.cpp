// Arbitrary UTF-16 text, any option byte and any quiet zone through the facade.
// Besides the sanitizers, each result is held against a deliberately simple
// second count of the bits the text needs: a text that fits version 40 must
// give a symbol, one that does not must give the empty grid, and one that
// fits version 1 must give a version 1 symbol.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qrcode/QRCodeSymbol.h"

namespace {

using kavrel::TContentEncoding;
using kavrel::TQRCodeSymbol;

constexpr int64_t Version1DataBits = 19 * 8;     // data codewords of version 1-L
constexpr int64_t Version40DataBits = 2956 * 8;  // data codewords of version 40-L
constexpr int64_t ModeIndicatorBits = 4;
constexpr int32_t DefaultQuietZone = 4;
constexpr int32_t LargestQuietZone = 100;

void Require(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "facade check failed: %s\n", What);
        std::abort();
    }
}

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

bool IsAlphanumeric(char16_t C) {
    constexpr std::u16string_view Table = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    return Table.find(C) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Lone surrogates carry no bytes; a proper pair is one four-byte code point.
int64_t Utf8Length(const std::u16string& Text) {
    int64_t Length = 0;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C < 0x80) {
            Length += 1;
        } else if (C < 0x800) {
            Length += 2;
        } else if (IsHighSurrogate(C) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
            Length += 4;
            ++I;
        } else if (!IsHighSurrogate(C) && !IsLowSurrogate(C)) {
            Length += 3;
        }
    }
    return Length;
}

template <typename Predicate>
bool AllOf(const std::u16string& Text, Predicate Keep) {
    for (const char16_t C : Text) {
        if (!Keep(C)) return false;
    }
    return !Text.empty();
}

template <typename Predicate>
int64_t CountOf(const std::u16string& Text, Predicate Keep) {
    int64_t Count = 0;
    for (const char16_t C : Text) Count += Keep(C) ? 1 : 0;
    return Count;
}

TContentEncoding ResolveAuto(const std::u16string& Text) {
    if (AllOf(Text, IsDigit)) return kavrel::ceNumeric;
    if (AllOf(Text, IsAlphanumeric)) return kavrel::ceAlphanumeric;
    if (AllOf(Text, [](char16_t C) { return C <= 0xFF; })) return kavrel::ceISO88591;
    return kavrel::ceUTF8BOM;
}

// Bits of one segment without the mode indicator, and the count indicator
// lengths at versions 1 and 40.
struct TDemand {
    int64_t DataBits;
    int64_t CountBitsAtVersion1;
    int64_t CountBitsAtVersion40;
};

TDemand DemandOf(const std::u16string& Text, TContentEncoding Encoding) {
    if (Encoding == kavrel::ceAuto) Encoding = ResolveAuto(Text);
    if (Encoding == kavrel::ceNumeric) {
        const int64_t Digits = CountOf(Text, IsDigit);
        constexpr int64_t TailBits[] = {0, 4, 7};
        return {10 * (Digits / 3) + TailBits[Digits % 3], 10, 14};
    }
    if (Encoding == kavrel::ceAlphanumeric) {
        const int64_t Characters = CountOf(Text, IsAlphanumeric);
        return {11 * (Characters / 2) + 6 * (Characters % 2), 9, 13};
    }
    int64_t Bytes = 0;
    if (Encoding == kavrel::ceISO88591) Bytes = CountOf(Text, [](char16_t C) { return C <= 0xFF; });
    if (Encoding == kavrel::ceUTF8BOM) Bytes = 3 + Utf8Length(Text);
    if (Encoding == kavrel::ceUTF8) Bytes = Utf8Length(Text);
    return {8 * Bytes, 8, 16};
}

// Now and then the text is repeated up to 64 times, so that short inputs also
// reach texts beyond version 40 in every mode while most runs stay quick.
int32_t RepeatOf(uint8_t Choice) {
    constexpr uint8_t FirstRepeating = 250;
    return Choice < FirstRepeating ? 1 : 2 << (Choice - FirstRepeating);
}

bool IsSymbolSide(int32_t N) { return N >= 21 && N <= 177 && (N - 17) % 4 == 0; }

// A text beyond version 40 gives the empty grid and nothing else does; one
// that version 1 holds gives version 1.
void CheckSide(int32_t N, const TDemand& Demand) {
    const int64_t Bits = ModeIndicatorBits + Demand.DataBits;
    if (Bits + Demand.CountBitsAtVersion40 > Version40DataBits) {
        Require(N == 0, "a text beyond version 40 gives the empty grid");
        return;
    }
    Require(IsSymbolSide(N), "a text that fits version 40 gives a symbol");
    if (Bits + Demand.CountBitsAtVersion1 <= Version1DataBits)
        Require(N == 21, "a text that fits version 1 gives version 1");
}

// The corners of the three finder patterns and the module that is always
// dark; DarkAt(Row, Column) counts from the symbol's top-left module.
template <typename TDarkAt>
void CheckFixedModules(TDarkAt DarkAt, int32_t N) {
    Require(DarkAt(0, 0), "top-left finder corner is dark");
    Require(DarkAt(0, N - 1), "top-right finder corner is dark");
    Require(DarkAt(N - 1, 0), "bottom-left finder corner is dark");
    Require(!DarkAt(7, 7), "separator beside the top-left finder is light");
    Require(DarkAt(N - 8, 8), "dark module beside the bottom-left finder");
}

// The outermost and the innermost ring of the quiet zone, where an error by
// one would show.
void CheckQuietZone(const TQRCodeSymbol& Symbol, int32_t Q) {
    if (Q == 0) return;
    const int32_t Side = Symbol.RowCount();
    for (const int32_t Ring : {0, Q - 1}) {
        for (int32_t I = 0; I < Side; ++I) {
            Require(!Symbol.IsDark(Ring, I) && !Symbol.IsDark(Side - 1 - Ring, I) && !Symbol.IsDark(I, Ring) &&
                        !Symbol.IsDark(I, Side - 1 - Ring),
                    "quiet zone is light");
        }
    }
}

void CheckProbe(const TQRCodeSymbol& Symbol, int32_t Q, int32_t N, int32_t Row, int32_t Column) {
    const auto Inside = [Q, N](int32_t Index) {
        return static_cast<int64_t>(Index) >= Q && static_cast<int64_t>(Index) < static_cast<int64_t>(Q) + N;
    };
    if (!Inside(Row) || !Inside(Column)) Require(!Symbol.IsDark(Row, Column), "outside the symbol is light");
}

struct TCase {
    std::u16string Text;
    TContentEncoding Encoding;
    int32_t QuietZone;
    int32_t ProbeRow;
    int32_t ProbeColumn;
};

void CheckGrid(const TCase& Case) {
    const kavrel::T2DBooleanArray Grid = kavrel::EncodeToModuleGrid(Case.Text, Case.Encoding);
    const auto N = static_cast<int32_t>(Grid.size());
    for (const auto& Column : Grid) Require(static_cast<int32_t>(Column.size()) == N, "grid is square");
    CheckSide(N, DemandOf(Case.Text, Case.Encoding));
    if (N > 0) CheckFixedModules([&Grid](int32_t Row, int32_t Column) { return bool(Grid[Column][Row]); }, N);
}

// The setters in an order where only the last one encodes the whole text.
void CheckFacade(const TCase& Case) {
    TQRCodeSymbol Symbol;
    Symbol.SetContentEncoding(Case.Encoding);
    Symbol.SetQuietZoneSize(Case.QuietZone);
    Symbol.SetText(Case.Text);

    const bool QuietZoneAccepted = Case.QuietZone >= 0 && Case.QuietZone <= LargestQuietZone;
    const int32_t Q = QuietZoneAccepted ? Case.QuietZone : DefaultQuietZone;
    Require(Symbol.QuietZoneSize() == Q, "quiet zone outside 0..100 is ignored");
    Require(Symbol.ContentEncoding() == Case.Encoding, "option is stored as given");
    Require(Symbol.Text() == Case.Text, "text is stored as given");
    Require(Symbol.RowCount() == Symbol.ColumnCount(), "picture is square");
    // Writes equal to the defaults encode nothing, so no grid was ever made.
    if (Case.Encoding == kavrel::ceAuto && Q == DefaultQuietZone && Case.Text.empty()) {
        Require(Symbol.RowCount() == 0, "a facade that never encoded has no rows");
        return;
    }
    const int32_t N = Symbol.RowCount() - 2 * Q;
    CheckSide(N, DemandOf(Case.Text, Case.Encoding));
    if (N > 0) {
        CheckFixedModules([&Symbol, Q](int32_t Row, int32_t Column) { return Symbol.IsDark(Q + Row, Q + Column); }, N);
    }
    CheckQuietZone(Symbol, Q);
    CheckProbe(Symbol, Q, N, Case.ProbeRow, Case.ProbeColumn);
}

}  // namespace

// Half the inputs go through the facade object (three setters, then IsDark),
// half straight to the grid function behind it, which costs one encoding
// where the object may need three.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    TCase Case;
    Case.Encoding = static_cast<TContentEncoding>(Input.ConsumeIntegral<uint8_t>());
    Case.QuietZone = Input.ConsumeIntegral<int8_t>();
    const int32_t Repeat = RepeatOf(Input.ConsumeIntegral<uint8_t>());
    const bool ThroughObject = Input.ConsumeBool();
    Case.ProbeRow = Input.ConsumeIntegral<int32_t>();
    Case.ProbeColumn = Input.ConsumeIntegral<int32_t>();
    const std::string Bytes = Input.ConsumeRemainingBytesAsString();

    std::u16string Unit;
    for (size_t I = 0; I + 1 < Bytes.size(); I += 2) {
        Unit.push_back(static_cast<char16_t>(static_cast<uint8_t>(Bytes[I]) | static_cast<uint8_t>(Bytes[I + 1]) << 8));
    }
    for (int32_t I = 0; I < Repeat; ++I) Case.Text += Unit;

    if (ThroughObject) {
        CheckFacade(Case);
    } else {
        CheckGrid(Case);
    }
    return 0;
}
