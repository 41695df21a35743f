// The command line of kavrel-cli as parsed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/ModuleGrid.h"

namespace kavrel::cli {

enum class TFormat { Png, Bmp, Svg, Txt, Utf8 };

// How the text is put into the symbol; Raw carries each input byte as itself.
enum class TEncodingChoice { Auto, Numeric, Alphanumeric, Latin1, Utf8Bom, Utf8, Raw };

struct TOptions {
    std::optional<std::string> Text;        // TEXT
    std::optional<std::string> InputFile;   // -i; "-" is standard input
    std::optional<std::string> OutputFile;  // -o; "-" is standard output
    std::optional<TFormat> Format;          // -t
    int32_t Scale = 8;
    int32_t Margin = 4;
    char Level = 'L';
    TEncodingChoice Encoding = TEncodingChoice::Auto;
    picture::TColours Colours;
    bool KeepNewline = false;
    bool Info = false;
    bool Json = false;
    bool Verify = false;
    std::optional<std::string> BatchFile;  // "-" is standard input
    int32_t Jobs = 0;                      // 0: one per core
    bool Help = false;
    bool Version = false;
};

// Parses Arguments (without the program name). Throws TCliError(ecBadInput)
// naming the first unknown option, missing or out-of-range value, or
// combination that cannot work.
TOptions ParseOptions(const std::vector<std::string>& Arguments);

// The format a file name's extension names (.png .bmp .svg .txt .utf8, any
// case), or nothing.
std::optional<TFormat> FormatFromExtension(const std::string& FileName);

// Whether Dark on Light has the contrast that readers rely on: dark darker than
// light by a contrast ratio of at least 3:1. Colours as 0xRRGGBB.
bool ContrastIsReadable(uint32_t Dark, uint32_t Light);
double ContrastRatio(uint32_t Dark, uint32_t Light);

// The text of --help.
std::string UsageText();

}  // namespace kavrel::cli
