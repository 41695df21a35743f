// From the bytes a user gives to the text and encoding option the encoder takes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "qrcode/Types.h"

namespace kavrel::cli {

// More bytes than any symbol holds at any level (7089 digits) plus a CRLF:
// reading stops there, so a huge input is refused without being read.
inline constexpr size_t LongestUsefulInput = 7089 + 2;

// Hands the bytes of a file ("-" is standard input) to Take piece by piece,
// until the end or until Take returns false. Throws TCliError(ecFileError)
// naming the file and the reason.
void ReadPieces(const std::string& Source, const std::function<bool(std::string_view)>& Take);

// Up to Limit bytes of a file ("-" is standard input); TooLong tells whether
// more followed, and reading stops soon after. Throws as ReadPieces does.
std::string ReadLimited(const std::string& Source, size_t Limit, bool& TooLong);

// Drops one trailing "\n" or "\r\n".
std::string WithoutTrailingNewline(std::string Bytes);

// The first byte (counted from 1) where Bytes stops being UTF-8, or 0 when it
// all is: overlong forms, surrogates and code points above U+10FFFF are refused.
size_t FirstInvalidUtf8Byte(const std::string& Bytes);

// What the encoder gets for one text.
struct TPreparedText {
    std::u16string Content;
    TContentEncoding Encoding = ceAuto;
};

// Converts Bytes for Choice. Throws TCliError(ecBadInput) when Bytes is not
// UTF-8 (except for Raw) or holds a character the forced encoding cannot
// carry, saying at which byte; the encoder would otherwise drop it silently.
TPreparedText PrepareText(const std::string& Bytes, TEncodingChoice Choice);

}  // namespace kavrel::cli
