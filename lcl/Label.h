// A line of text that names another control; it sizes itself to its text
// unless AutoSize is off, when it keeps its designed place and ends a line
// that does not fit with an ellipsis.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TLabel : public TControl {
public:
    TLabel();

    std::string Caption() const;
    void SetCaption(const std::string& Value);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Text at Value times the theme's font size (1 is the theme's own).
    void SetFontScale(double Value);
    // The control this label names: screen readers hear the caption as that
    // control's name and learn the label relation both ways.
    void SetFocusControl(TControl* Value);

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;
    // As wide and high as its text, from its designed top-left corner.
    TRect AutoSizedBounds(const TRect& Offered) const override;

private:
    bool FAutoSize = true;
};

}  // namespace lcl
