// Data linked into the program under a name: form layouts and the icon.
// The build turns resource files into registrations (see Resources.cmake).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lcl {

// Registers Size bytes at Data under Name (compared ignoring ASCII case) for
// the program's whole run; the data is not copied.
class TResourceRegistration {
public:
    TResourceRegistration(const char* Name, const unsigned char* Data, size_t Size);
};

// The bytes registered under Name, or nothing.
std::optional<std::string_view> FindResource(const std::string& Name);

}  // namespace lcl
