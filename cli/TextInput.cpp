/*
 * Brings a user's bytes from a file or standard input to the UTF-16 content and encoding option
 * the encoder takes. ReadPieces runs the reading loop and ReadLimited collects its pieces up to a
 * limit; PrepareText checks and converts bytes already in memory. It checks UTF-8 first and the
 * forced encoding second, because the second check relies on valid code points. Failures leave as
 * TCliError.
 */
#include "cli/TextInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/CliError.h"
#include "qrcode/Encoder.h"
#include "text/Utf8.h"

namespace kavrel::cli {

namespace {

// The file descriptor of Source, closed on every path unless it is standard input.
class TInputFile {
public:
    // A failed open is not reported here: it leaves -1 in FHandle for the caller to test, with the
    // reason still in errno.
    explicit TInputFile(const std::string& Source)
        : FHandle(Source == "-" ? STDIN_FILENO : ::open(Source.c_str(), O_RDONLY | O_CLOEXEC)), FOwned(Source != "-") {}
    // A copy would close the same descriptor twice.
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;
    ~TInputFile() {
        if (FOwned && FHandle >= 0) ::close(FHandle);
    }
    int Handle() const { return FHandle; }

private:
    int FHandle;
    bool FOwned;
};

// Reads errno, so call it right after the failing call, before anything else can overwrite it.
[[noreturn]] void CannotRead(const std::string& Source) {
    throw TCliError(ecFileError, "cannot read " +
                                     (Source == "-" ? std::string("standard input") : "\"" + Source + "\"") + ": " +
                                     std::strerror(errno));
}

// The byte (from 1) of Bytes where the first character of Content that Keeps
// refuses starts, or 0.
template <typename TKeeps>
size_t FirstRefusedByte(const std::string& Bytes, TKeeps Keeps) {
    for (size_t i = 0; i < Bytes.size();) {
        // NextCodePoint moves i on, so the start is kept for the report: "12a" checked for digits
        // gives 3.
        const size_t Start = i;
        if (!Keeps(text::NextCodePoint(Bytes, i))) return Start + 1;
    }
    return 0;
}

// Asks the encoder's own filter about one character at a time, so this check agrees with what the
// encoder keeps; a result of one unit means the character is carried.
void RequireCarried(const std::string& Bytes, TContentEncoding Encoding, const char* Name, const char* What) {
    const size_t Refused = FirstRefusedByte(Bytes, [Encoding](int32_t CodePoint) {
        // The cast below would cut a larger code point to another character: U+10041 would pass as
        // U+0041, the letter A.
        if (CodePoint > 0xFFFF) return false;
        const char16_t C = char16_t(CodePoint);
        return TEncoder::FilterText(std::u16string(1, C),
                                    Encoding == ceNumeric        ? dmNumeric
                                    : Encoding == ceAlphanumeric ? dmAlphanumeric
                                                                 : dmByte,
                                    Encoding)
                   .size() == 1;
    });
    if (Refused != 0)
        throw TCliError(ecBadInput, std::string("--encoding ") + Name + " carries only " + What +
                                        "; the text has another character at byte " + std::to_string(Refused));
}

}  // namespace

void ReadPieces(const std::string& Source, const std::function<bool(std::string_view)>& Take) {
    const TInputFile File(Source);
    if (File.Handle() < 0) CannotRead(Source);
    std::vector<char> Buffer(1 << 16);
    for (;;) {
        const ssize_t Got = ::read(File.Handle(), Buffer.data(), Buffer.size());
        if (Got < 0) {
            if (errno == EINTR) continue;
            CannotRead(Source);
        }
        // A read of 0 bytes is the end. Pipes often give short reads, so Take must not expect full
        // pieces.
        if (Got == 0 || !Take(std::string_view(Buffer.data(), size_t(Got)))) return;
    }
}

std::string ReadLimited(const std::string& Source, size_t Limit, bool& TooLong) {
    std::string Bytes;
    TooLong = false;
    ReadPieces(Source, [&](std::string_view Piece) {
        // Cannot wrap, since Bytes never grows past Limit. With Limit 7091 and 7091 bytes held,
        // Room is 0: one more byte sets TooLong, the end of input does not.
        const size_t Room = Limit - Bytes.size();
        Bytes.append(Piece.substr(0, Room));
        TooLong = Piece.size() > Room;
        return !TooLong;
    });
    return Bytes;
}

std::string WithoutTrailingNewline(std::string Bytes) {
    if (!Bytes.empty() && Bytes.back() == '\n') {
        Bytes.pop_back();
        // A "\r" goes only together with its "\n": "a\r\n" gives "a", but "a\r" stays as it is.
        if (!Bytes.empty() && Bytes.back() == '\r') Bytes.pop_back();
    }
    return Bytes;
}

size_t FirstInvalidUtf8Byte(const std::string& Bytes) {
    for (size_t i = 0; i < Bytes.size();) {
        const size_t Start = i;
        if (text::NextCodePoint(Bytes, i) < 0) return Start + 1;
    }
    return 0;
}

TPreparedText PrepareText(const std::string& Bytes, TEncodingChoice Choice) {
    if (Choice == TEncodingChoice::Raw) {
        // ISO-8859-1 maps every byte to the code unit of the same value and back.
        TPreparedText Raw{std::u16string(Bytes.size(), u'\0'), ceISO88591};
        // Through uint8_t because char may be signed: byte 0xE9 must become 0x00E9, not 0xFFE9.
        for (size_t i = 0; i < Bytes.size(); ++i) Raw.Content[i] = char16_t(uint8_t(Bytes[i]));
        return Raw;
    }
    if (const size_t Invalid = FirstInvalidUtf8Byte(Bytes); Invalid != 0)
        throw TCliError(ecBadInput, "the text is not valid UTF-8 at byte " + std::to_string(Invalid) +
                                        " (--encoding raw carries bytes as they are)");
    switch (Choice) {
        case TEncodingChoice::Numeric:
            RequireCarried(Bytes, ceNumeric, "numeric", "the digits 0-9");
            return {text::Utf16Of(Bytes), ceNumeric};
        case TEncodingChoice::Alphanumeric:
            RequireCarried(Bytes, ceAlphanumeric, "alphanumeric", "0-9, A-Z, space and $ % * + - . / :");
            return {text::Utf16Of(Bytes), ceAlphanumeric};
        case TEncodingChoice::Latin1:
            RequireCarried(Bytes, ceISO88591, "latin1", "characters up to U+00FF");
            return {text::Utf16Of(Bytes), ceISO88591};
        case TEncodingChoice::Utf8Bom: return {text::Utf16Of(Bytes), ceUTF8BOM};
        case TEncodingChoice::Utf8: return {text::Utf16Of(Bytes), ceUTF8};
        default: return {text::Utf16Of(Bytes), ceAuto};
    }
}

}  // namespace kavrel::cli
