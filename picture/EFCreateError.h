// The error raised when a file cannot be created or written whole.
#pragma once

#include <stdexcept>
#include <string>

namespace kavrel::picture {

// what() is exactly: Unable to create file "<FileName>": <Reason>
class EFCreateError : public std::runtime_error {
public:
    EFCreateError(const std::string& FileName, const std::string& Reason);
    const std::string& FileName() const { return FFileName; }
    const std::string& Reason() const { return FReason; }

private:
    std::string FFileName;
    std::string FReason;
};

}  // namespace kavrel::picture
