// The fill of a canvas: rectangles and the box behind text.
#pragma once

#include "lcl/Types.h"

namespace lcl {

class TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    TColor FColor = clWhite;
};

}  // namespace lcl
