// A one-line text box.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TEdit : public TControl {
public:
    TEdit();

    // The content as UTF-8.
    std::string Text() const;
    void SetText(const std::string& Value);
};

}  // namespace lcl
