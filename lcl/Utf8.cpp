#include "lcl/Utf8.h"

namespace lcl {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, and the bits it carries; 0 for a
// byte that cannot lead.
int SequenceLength(unsigned char Lead, char32_t& Bits) {
    if (Lead < 0x80) {
        Bits = Lead;
        return 1;
    }
    if (Lead >= 0xC2 && Lead < 0xE0) {
        Bits = Lead & 0x1F;
        return 2;
    }
    if (Lead >= 0xE0 && Lead < 0xF0) {
        Bits = Lead & 0x0F;
        return 3;
    }
    if (Lead >= 0xF0 && Lead < 0xF5) {
        Bits = Lead & 0x07;
        return 4;
    }
    return 0;
}

void Append(std::u16string& Out, char32_t Code) {
    if (Code < 0x10000) {
        Out.push_back(char16_t(Code));
        return;
    }
    Code -= 0x10000;
    Out.push_back(char16_t(0xD800 + (Code >> 10)));
    Out.push_back(char16_t(0xDC00 + (Code & 0x3FF)));
}

}  // namespace

std::u16string UTF8Decode(const std::string& Text) {
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u16string Out;
    Out.reserve(Text.size());
    size_t i = 0;
    while (i < Text.size()) {
        char32_t Code = 0;
        const int Length = SequenceLength(static_cast<unsigned char>(Text[i]), Code);
        bool Valid = Length > 0 && i + Length <= Text.size();
        for (int k = 1; Valid && k < Length; ++k) {
            const auto Byte = static_cast<unsigned char>(Text[i + k]);
            Valid = IsContinuation(Byte);
            Code = Code << 6 | (Byte & 0x3F);
        }
        Valid = Valid && Code >= Smallest[Length] && Code <= 0x10FFFF && (Code < 0xD800 || Code > 0xDFFF);
        if (!Valid) {
            Out.push_back(Replacement);
            ++i;
            continue;
        }
        Append(Out, Code);
        i += size_t(Length);
    }
    return Out;
}

}  // namespace lcl
