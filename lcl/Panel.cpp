/*
 * Creates the panel's widget as a layout box whose bevel matches BorderWidth's 1.
 */
#include "lcl/Panel.h"

#include "lcl/LayoutBox.h"

namespace lcl {

namespace {
GtkWidget* NewBevelledBox() {
    GtkWidget* Box = LayoutBoxNew();
    LayoutBoxSetBevel(Box, 1);
    return Box;
}
}  // namespace

TPanel::TPanel() : TWinControl(NewBevelledBox()) {}

}  // namespace lcl
