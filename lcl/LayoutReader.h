// The text form of a designed window layout:
//
//   object Form1: TForm1
//     Caption = 'Kavrel'
//     Width = 656
//     OnCreate = FormCreate
//     object Panel1: TPanel
//       Align = alLeft
//     end
//   end
//
// A value is an integer, a quoted string ('' stands for one quote; the
// bytes between the quotes are taken as they are, UTF-8 included) or a name.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lcl {

class ELayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TLayoutValue {
    enum TKind : uint8_t { lvInteger, lvString, lvIdentifier };
    TKind Kind = lvInteger;
    int64_t Integer = 0;
    // The string's bytes, or the identifier.
    std::string Text;
    bool operator==(const TLayoutValue&) const = default;
};

struct TLayoutProperty {
    std::string Name;
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    std::string Name;
    std::string ClassName;
    std::vector<TLayoutProperty> Properties;
    std::vector<TLayoutObject> Children;
    int Line = 0;
};

// Parses one top-level object. Throws ELayoutError naming the line of the
// first thing that does not fit the form above.
TLayoutObject ReadLayout(std::string_view Text);

}  // namespace lcl
