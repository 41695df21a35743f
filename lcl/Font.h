// The font a canvas writes text in.
#pragma once

#include <cstdint>
#include <string>

#include "lcl/Types.h"

namespace lcl {

class TFont {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    // Height in pixels of the font's em; 0 means the platform's default size.
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    std::string FName = "Sans";
    int32_t FHeight = 0;
    TColor FColor = clBlack;
};

}  // namespace lcl
