// A multi-line text box that scrolls and wraps its lines.
#pragma once

#include <string>

#include "lcl/Control.h"

namespace lcl {

class TMemo : public TControl {
public:
    TMemo();

    // The whole content as UTF-8, line breaks as "\n".
    std::string Text() const;
    void SetText(const std::string& Value);

    // The text view inside the scroller.
    GtkWidget* FocusWidget() const override { return FTextView; }

private:
    GtkTextBuffer* Buffer() const;

    GtkWidget* FTextView;
};

}  // namespace lcl
