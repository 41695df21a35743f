// UTF-8 as the programs take it from users, decoded by the strict rules: no
// overlong forms, no surrogates, nothing above U+10FFFF. Standard C++ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrel::text {

// The code point whose sequence starts at Bytes[i] (i < Bytes.size()), advancing
// i past it; -1 for a byte that starts no valid sequence, advancing i by that byte.
int32_t NextCodePoint(std::string_view Bytes, size_t& i);

// Bytes as UTF-16 code units: characters above U+FFFF become surrogate pairs,
// and each byte that starts no valid sequence becomes one U+FFFD.
std::u16string Utf16Of(std::string_view Bytes);

}  // namespace kavrel::text
