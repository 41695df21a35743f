// --batch: one symbol per line of a file, made on worker threads.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CliError.h"
#include "cli/Options.h"
#include "cli/Render.h"

namespace kavrel::cli {

// Throws TCliError(ecBadInput) unless Pattern holds {n} or {n:W} (W = 1..9
// digits of zero padding) and no other "{n" that is neither.
void CheckNamePattern(const std::string& Pattern);
// Pattern with every {n} replaced by Number and every {n:W} by Number padded with zeros to W digits.
std::string NameForLine(const std::string& Pattern, int64_t Number);

struct TBatchSettings {
    std::string Source;   // "-" is standard input
    std::string Pattern;  // the -o name with {n}
    char Level = 'L';
    TEncodingChoice Encoding = TEncodingChoice::Auto;
    int32_t Margin = 4;
    TRenderSettings Render;
    bool Verify = false;
    int32_t Jobs = 1;
    bool Progress = false;  // a progress line on standard error
};

// Encodes and writes every line (LF or CRLF; a last line without newline
// counts). A line that fails is reported on standard error as
// "kavrel-cli: line N: ..." and skipped, the others are still written. The
// first file that cannot be written stops the batch. Returns the exit code:
// 3 if a file failed, else 4 if a check failed, else 1 if a line was not
// valid input, else 2 if a line was too long, else 0.
TExitCode RunBatch(const TBatchSettings& Settings);

}  // namespace kavrel::cli
