// Where a picture goes: a file replaced whole, or standard output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/WholeFile.h"

namespace kavrel::cli {

// Writes all of Bytes to standard output. A reader that has closed the pipe
// (EPIPE; SIGPIPE is ignored for this) ends the program quietly with exit 3:
// throws TCliError(ecFileError) with an empty message then, and with the
// system's reason for any other failure.
void WriteStandardOutput(const std::string& Bytes);
void WriteStandardOutput(const std::vector<uint8_t>& Bytes);

// Writes Bytes to FileName ("-" is standard output) through the whole-file
// save: a temporary in the same folder, renamed over FileName when complete.
// Sync as for WriteFileWhole; a caller that defers it calls FlushFileSystemOf later.
// Throws TCliError(ecFileError) carrying the file's name and the system's reason.
void WriteOutput(const std::string& FileName, const std::vector<uint8_t>& Bytes,
                 picture::TSync Sync = picture::TSync::BeforeRename);

// Flushes the file system that holds FileName's folder to the disk (syncfs);
// throws TCliError(ecFileError) with the system's reason.
void FlushFileSystemOf(const std::string& FileName);

// The bytes of a file just written, for --verify; throws TCliError(ecFileError).
std::vector<uint8_t> ReadBack(const std::string& FileName);

}  // namespace kavrel::cli
