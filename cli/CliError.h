// The failures kavrel-cli reports, each with the exit code a script can test.
#pragma once

#include <stdexcept>
#include <string>

namespace kavrel::cli {

enum TExitCode : int {
    ecDone = 0,
    ecBadInput = 1,   // bad usage, a value out of range, text that is not valid UTF-8
    ecTooLong = 2,    // no version holds the text at the level
    ecFileError = 3,  // a file or standard stream could not be read or written
    ecNotVerified = 4,
};

// Message is one line without the program's name; an empty message ends the
// program without a word (a reader that closed the pipe asked for nothing more).
class TCliError : public std::runtime_error {
public:
    TCliError(TExitCode Code, const std::string& Message) : std::runtime_error(Message), FCode(Code) {}
    TExitCode Code() const { return FCode; }

private:
    TExitCode FCode;
};

}  // namespace kavrel::cli
