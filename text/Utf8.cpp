/*
 * Decodes UTF-8 one sequence at a time, with NextCodePoint moving the caller's index forward by at
 * least one byte on each call, which is what lets the loop in Utf16Of finish on malformed input.
 */
#include "text/Utf8.h"

namespace kavrel::text {

int32_t NextCodePoint(std::string_view Bytes, size_t& i) {
    // Indexed by sequence length; a value below its entry is an overlong form, such as E0 80 80,
    // which decodes to 0.
    static constexpr int32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto Lead = static_cast<uint8_t>(Bytes[i]);
    if (Lead < 0x80) {
        ++i;
        return Lead;
    }
    // The length a lead byte announces and the bits it carries; 0 for a byte that cannot lead.
    size_t Length = 0;
    int32_t Value = 0;
    if (Lead >= 0xC2 && Lead < 0xE0) {
        Length = 2, Value = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead < 0xF0) {
        Length = 3, Value = Lead & 0x0F;
    } else if (Lead >= 0xF0 && Lead < 0xF5) {
        Length = 4, Value = Lead & 0x07;
    }
    bool Valid = Length > 0 && i + Length <= Bytes.size();
    for (size_t k = 1; Valid && k < Length; ++k) {
        const auto Byte = static_cast<uint8_t>(Bytes[i + k]);
        Valid = (Byte & 0xC0) == 0x80;
        Value = Value << 6 | (Byte & 0x3F);
    }
    Valid = Valid && Value >= Smallest[Length] && Value <= 0x10FFFF && (Value < 0xD800 || Value > 0xDFFF);
    // A failure skips one byte only, so E2 82 41 yields two failures and then the letter A.
    i += Valid ? Length : 1;
    return Valid ? Value : -1;
}

std::u16string Utf16Of(std::string_view Bytes) {
    std::u16string Out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    Out.reserve(Bytes.size());
    for (size_t i = 0; i < Bytes.size();) {
        const int32_t Code = NextCodePoint(Bytes, i);
        if (Code < 0) {
            Out.push_back(u'\uFFFD');
        } else if (Code < 0x10000) {
            Out.push_back(static_cast<char16_t>(Code));
        } else {
            Out.push_back(static_cast<char16_t>(0xD800 + ((Code - 0x10000) >> 10)));
            Out.push_back(static_cast<char16_t>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
        }
    }
    return Out;
}

}  // namespace kavrel::text
