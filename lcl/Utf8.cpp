/*
 * Passes decoding on to the text library's UTF-16 converter.
 */
#include "lcl/Utf8.h"

#include "text/Utf8.h"

namespace lcl {

std::u16string UTF8Decode(const std::string& Text) { return kavrel::text::Utf16Of(Text); }

}  // namespace lcl
