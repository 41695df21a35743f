// A plain area with a one-pixel raised bevel that holds other controls.
#pragma once

#include "lcl/WinControl.h"

namespace lcl {

class TPanel : public TWinControl {
public:
    TPanel();

protected:
    int32_t BorderWidth() const override { return 1; }
};

}  // namespace lcl
