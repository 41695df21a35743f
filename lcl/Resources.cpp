/*
 * Keeps one table from upper-cased names to byte views. Registration and lookup fold names the
 * same way, so "Icon" finds "ICON".
 */
#include "lcl/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace lcl {

namespace {

std::string Upper(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return Text;
}

// Filled only by registrations during static initialisation, read-only after.
std::map<std::string, std::string_view>& Table() {
    // Built on first use, so registrations in other source files can run in any order.
    static std::map<std::string, std::string_view> Resources;
    return Resources;
}

}  // namespace

TResourceRegistration::TResourceRegistration(const char* Name, const unsigned char* Data, size_t Size) {
    // Registering a name again replaces the earlier entry.
    Table()[Upper(Name)] = std::string_view(reinterpret_cast<const char*>(Data), Size);
}

std::optional<std::string_view> FindResource(const std::string& Name) {
    const auto Found = Table().find(Upper(Name));
    if (Found == Table().end()) return std::nullopt;
    return Found->second;
}

}  // namespace lcl
