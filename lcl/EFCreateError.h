// The error raised when a file cannot be created or written whole.
#pragma once

#include <stdexcept>
#include <string>

namespace lcl {

// what() is exactly: Unable to create file "<FileName>": <Reason>
class EFCreateError : public std::runtime_error {
public:
    EFCreateError(const std::string& FileName, const std::string& Reason);
};

}  // namespace lcl
