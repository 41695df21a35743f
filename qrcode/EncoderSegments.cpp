// From text to the bits of one data segment, and the fill-up to the data capacity.
#include "qrcode/Encoder.h"
#include "qrcode/ModeTables.h"

namespace kavrel {

namespace {

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

// The two surrogate ranges do not overlap, so a unit is a high half, a low half or a character by
// itself, and VisitUTF8Bytes can branch on one unit at a time.
bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }

bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// True for empty content, because no unit fails the test; SelectMode therefore rules out empty
// text before it asks.
template <typename Predicate>
bool AllOf(const std::u16string& Content, Predicate Test) {
    for (const char16_t C : Content) {
        if (!Test(C)) {
            return false;
        }
    }
    return true;
}

void AddByte(TBitArray& Bits, uint32_t Byte) { Bits.AddBits(Byte, 8); }

// Visits the UTF-8 bytes of the code units in order; a surrogate that is not part of a
// pair gives no bytes.
template <typename TVisit>
void VisitUTF8Bytes(const std::u16string& Content, TVisit&& Visit) {
    const size_t Length = Content.size();
    for (size_t i = 0; i < Length; ++i) {
        const uint32_t C = Content[i];
        if (C < 0x80) {
            Visit(C);
        } else if (C < 0x800) {
            // Two bytes carry 5 + 6 bits: 0xE9 gives 0xC3 0xA9.
            Visit(0xC0 | (C >> 6));
            Visit(0x80 | (C & 0x3F));
        } else if (IsHighSurrogate(static_cast<char16_t>(C))) {
            if (i + 1 < Length && IsLowSurrogate(Content[i + 1])) {
                // Each half carries ten bits of the code point, counted from 0x10000. 0xD83D
                // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, visited as F0 9F 98 80.
                const uint32_t Point = 0x10000 + ((C - 0xD800) << 10) + (Content[i + 1] - 0xDC00U);
                ++i;
                Visit(0xF0 | (Point >> 18));
                Visit(0x80 | ((Point >> 12) & 0x3F));
                Visit(0x80 | ((Point >> 6) & 0x3F));
                Visit(0x80 | (Point & 0x3F));
            }
        } else if (!IsLowSurrogate(static_cast<char16_t>(C))) {
            // Three bytes carry 4 + 6 + 6 bits: 0x20AC gives E2 82 AC. Low surrogates are shut out
            // here, since one reached by the loop has no high half before it.
            Visit(0xE0 | (C >> 12));
            Visit(0x80 | ((C >> 6) & 0x3F));
            Visit(0x80 | (C & 0x3F));
        }
    }
}

void AddUTF8Bytes(const std::u16string& Content, TBitArray& Bits) {
    VisitUTF8Bytes(Content, [&Bits](uint32_t Byte) { AddByte(Bits, Byte); });
}

}  // namespace

// Encoding is both input and output. An explicit choice is returned as a mode without a look at
// the content, which is why Carried filters the text afterwards. For ceAuto the tests run from the
// narrowest character set to the widest, and Encoding is replaced only when byte mode is chosen;
// with a numeric or alphanumeric result it stays ceAuto.
TDataMode TEncoder::SelectMode(const std::u16string& Content, TContentEncoding& Encoding) {
    switch (Encoding) {
        case ceAuto: break;
        case ceNumeric: return dmNumeric;
        case ceAlphanumeric: return dmAlphanumeric;
        default: return dmByte;
    }
    // Without this check empty text would pass the digit test and come out as numeric instead of
    // byte mode.
    if (!Content.empty()) {
        if (AllOf(Content, IsDigit)) {
            return dmNumeric;
        }
        if (AllOf(Content, [](char16_t C) { return AlphanumericCode(C) >= 0; })) {
            return dmAlphanumeric;
        }
        if (AllOf(Content, [](char16_t C) { return C <= 0xFF; })) {
            Encoding = ceISO88591;
            return dmByte;
        }
    }
    // Reached by empty text and by text with at least one unit above 0xFF.
    Encoding = ceUTF8BOM;
    return dmByte;
}

// Units are judged singly, so in the UTF-8 encodings an unpaired surrogate is kept here and
// dropped only when VisitUTF8Bytes turns the text into bytes.
std::u16string TEncoder::FilterText(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding) {
    std::u16string Kept;
    Kept.reserve(Content.size());
    for (const char16_t C : Content) {
        if (KeepsCharacter(C, Mode, Encoding)) {
            Kept.push_back(C);
        }
    }
    return Kept;
}

// In byte mode the encoding decides: ISO 8859-1 keeps units up to 0xFF, the two UTF-8 forms keep
// everything, and any other value keeps nothing.
bool TEncoder::KeepsCharacter(char16_t C, TDataMode Mode, TContentEncoding Encoding) {
    switch (Mode) {
        case dmNumeric: return IsDigit(C);
        case dmAlphanumeric: return AlphanumericCode(C) >= 0;
        case dmByte: return Encoding == ceISO88591 ? C <= 0xFF : Encoding == ceUTF8BOM || Encoding == ceUTF8;
        default: return false;
    }
}

int32_t TEncoder::AlphanumericCode(int32_t CodeUnit) {
    // The range test keeps the index within 0..95. Lowercase letters start at 97, so they give -1
    // without a table lookup.
    return CodeUnit >= 0 && CodeUnit < 96 ? AlphanumericTable[CodeUnit] : -1;
}

void TEncoder::AddContentBits(const std::u16string& Content, TDataMode Mode, TBitArray& Bits,
                              TContentEncoding Encoding) {
    switch (Mode) {
        case dmNumeric: AddNumericBits(Content, Bits); break;
        case dmAlphanumeric: AddAlphanumericBits(Content, Bits); break;
        case dmByte: AddByteBits(Content, Bits, Encoding); break;
        default: FFailed = true; break;
    }
}

// Content must hold digits only, as FilterText leaves it for dmNumeric; nothing is checked here.
// "12345" becomes 123 in 10 bits and 45 in 7, and the reservation (5 × 10 + 2) / 3 = 17 matches
// exactly.
void TEncoder::AddNumericBits(const std::u16string& Content, TBitArray& Bits) {
    const size_t Length = Content.size();
    // A group of three digits in 10 bits, a final two in 7, a final one in 4.
    Bits.Reserve(Bits.Size() + static_cast<int32_t>((Length * 10 + 2) / 3));
    size_t i = 0;
    // Written as i + 3 <= Length because Length is unsigned: Length - 3 would wrap round for texts
    // shorter than three digits.
    for (; i + 3 <= Length; i += 3) {
        const uint32_t Group = (Content[i] - u'0') * 100U + (Content[i + 1] - u'0') * 10U + (Content[i + 2] - u'0');
        Bits.AddBits(Group, 10);
    }
    if (Length - i == 2) {
        Bits.AddBits((Content[i] - u'0') * 10U + (Content[i + 1] - u'0'), 7);
    } else if (Length - i == 1) {
        Bits.AddBits(Content[i] - u'0', 4);
    }
}

// A character without a code sets FFailed and stops, but the bits of earlier pairs stay in Bits,
// so the result counts only while FFailed is clear.
void TEncoder::AddAlphanumericBits(const std::u16string& Content, TBitArray& Bits) {
    const size_t Length = Content.size();
    // A pair in 11 bits (45 × first + second), a final single character in 6.
    Bits.Reserve(Bits.Size() + static_cast<int32_t>((Length * 11 + 1) / 2));
    for (size_t i = 0; i < Length; i += 2) {
        const int32_t First = AlphanumericCode(Content[i]);
        if (First < 0) {
            FFailed = true;
            return;
        }
        if (i + 1 < Length) {
            const int32_t Second = AlphanumericCode(Content[i + 1]);
            if (Second < 0) {
                FFailed = true;
                return;
            }
            // Codes run up to 44, so the largest pair is 44 × 45 + 44 = 2024, which fits 11 bits.
            Bits.AddBits(static_cast<uint32_t>(First * 45 + Second), 11);
        } else {
            Bits.AddBits(static_cast<uint32_t>(First), 6);
        }
    }
}

void TEncoder::AddByteBits(const std::u16string& Content, TBitArray& Bits, TContentEncoding Encoding) {
    switch (Encoding) {
        case ceISO88591:
            Bits.Reserve(Bits.Size() + 8 * static_cast<int32_t>(Content.size()));
            for (const char16_t C : Content) {
                // The mask changes nothing for text filtered for ISO 8859-1, whose units are at
                // most 0xFF.
                AddByte(Bits, C & 0xFFU);
            }
            break;
        case ceUTF8BOM:
            // The byte-order mark U+FEFF tells readers that the bytes are UTF-8.
            AddByte(Bits, 0xEF);
            AddByte(Bits, 0xBB);
            AddByte(Bits, 0xBF);
            AddUTF8Bytes(Content, Bits);
            break;
        case ceUTF8: AddUTF8Bytes(Content, Bits); break;
        default: break;
    }
}

// Must agree with the number of bytes AddByteBits writes for the same arguments. Both go through
// VisitUTF8Bytes, so surrogates are treated alike; a change to one switch needs the same change in
// the other.
int64_t TEncoder::ByteSegmentLength(const std::u16string& Content, TContentEncoding Encoding) {
    int64_t Length = 0;
    switch (Encoding) {
        case ceISO88591: return static_cast<int64_t>(Content.size());
        // Starts with the three bytes of the byte-order mark, then counts the text: a lone 0xE9
        // gives 3 + 2 = 5.
        case ceUTF8BOM: Length = 3; [[fallthrough]];
        case ceUTF8: VisitUTF8Bytes(Content, [&Length](uint32_t) { ++Length; }); return Length;
        default: return 0;
    }
}

std::string TEncoder::SegmentBytes(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding) {
    if (Mode != dmByte) {
        // Narrowing to char loses nothing for filtered text, as digits and alphanumeric characters
        // all lie below 96.
        return std::string(Content.begin(), Content.end());
    }
    // Byte mode runs the real segment writer into an empty array, so the string holds the very
    // bytes of the segment, byte-order mark included.
    TBitArray Bits;
    AddByteBits(Content, Bits, Encoding);
    TByteArray Bytes(static_cast<size_t>(Bits.ByteCount()));
    Bits.CopyToBytes(0, Bytes, 0, Bits.ByteCount());
    return std::string(Bytes.begin(), Bytes.end());
}

TEncoder::TCarried TEncoder::Carried(const std::u16string& Content, TContentEncoding Encoding) {
    TCarried Result;
    Result.Encoding = Encoding;
    // Has to come first: it may replace ceAuto in Result.Encoding, and the filter and the bytes
    // below depend on the final value. The caller's own encoding is untouched.
    Result.Mode = SelectMode(Content, Result.Encoding);
    Result.Bytes = SegmentBytes(FilterText(Content, Result.Mode, Result.Encoding), Result.Mode, Result.Encoding);
    return Result;
}

void TEncoder::AddModeIndicator(TDataMode Mode, TBitArray& Bits) {
    Bits.AddBits(static_cast<uint32_t>(ModeIndicatorValue(Mode)), 4);
}

void TEncoder::AddCharacterCount(int32_t Count, int32_t VersionNumber, TDataMode Mode, TBitArray& Bits) {
    const int32_t Length = CountIndicatorLength(Mode, VersionNumber);
    // The count must fit its field: with 8 bits, 255 passes and 256 fails, adding no bits. The
    // shift is done in 64 bits so that the limit itself cannot overflow.
    if (Count < 0 || static_cast<int64_t>(Count) > (int64_t{1} << Length) - 1) {
        FFailed = true;
        return;
    }
    Bits.AddBits(static_cast<uint32_t>(Count), Length);
}

// Fills Bits to exactly NumDataBytes codewords, the size InterleaveBlocks insists on. With 10 bits
// and 3 codewords: four terminator zeros make 14, two more make 16, and one pad byte makes 24.
void TEncoder::TerminateAndPad(int32_t NumDataBytes, TBitArray& Bits) {
    const int32_t Capacity = 8 * NumDataBytes;
    if (Bits.Size() > Capacity) {
        FFailed = true;
        return;
    }
    Bits.Reserve(Capacity);
    // The terminator is cut short when fewer than four bits are left, and absent when the data
    // fills the capacity.
    for (int32_t i = 0; i < 4 && Bits.Size() < Capacity; ++i) {
        Bits.AddBit(false);
    }
    // Capacity is a multiple of 8, so rounding up to a whole byte cannot pass it.
    if (Bits.Size() % 8 != 0) {
        Bits.AddBits(0, 8 - Bits.Size() % 8);
    }
    const int32_t PadCount = NumDataBytes - Bits.ByteCount();
    for (int32_t i = 0; i < PadCount; ++i) {
        // The standard fixes these two pad bytes and their alternation, starting with 0xEC.
        Bits.AddBits((i % 2 == 0) ? 0xEC : 0x11, 8);
    }
    if (Bits.Size() != Capacity) {
        FFailed = true;
    }
}

}  // namespace kavrel
