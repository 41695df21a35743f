// Conversion of the controls' UTF-8 text to the UTF-16 the encoder takes.
#pragma once

#include <string>

namespace lcl {

// Decodes UTF-8 into UTF-16 code units; characters above U+FFFF become
// surrogate pairs. A malformed or overlong sequence, a surrogate or a value
// above U+10FFFF yields one U+FFFD for each byte that cannot start a character.
std::u16string UTF8Decode(const std::string& Text);

}  // namespace lcl
