// A control that holds other controls and aligns them in its client area.
#pragma once

#include <vector>

#include "lcl/Control.h"

namespace lcl {

// What alignment needs to know of one child.
struct TAlignItem {
    TAlign Align;
    TRect Designed;
};

// Places Items in Client in their order: alTop and alBottom take full-width
// strips of their designed height from the remaining space, then alLeft and
// alRight full-height strips of their designed width; alClient gets what is
// left; alNone keeps its designed bounds.
std::vector<TRect> AlignRects(const TRect& Client, const std::vector<TAlignItem>& Items);

class TWinControl : public TControl {
public:
    ~TWinControl() override;

    // The container that the children's widgets go into.
    GtkWidget* Box() const { return FBox; }
    const std::vector<TControl*>& Controls() const { return FControls; }
    // Adds Control's widget to the box; called by TControl::SetParent.
    void InsertControl(TControl& Control);
    // Makes Tab visit the children in TabOrder, then recurses.
    void Loaded() override;

protected:
    // Widget is a layout box, or a window that holds one.
    explicit TWinControl(GtkWidget* Widget);
    // Pixels between the edge and the client area.
    virtual int32_t BorderWidth() const { return 0; }
    // Told the box's allocation before the children are placed.
    virtual void BoxAllocated(const GtkAllocation&) {}

private:
    static void Arrange(gpointer Self, const GtkAllocation* Allocation);

    GtkWidget* FBox;
    std::vector<TControl*> FControls;
};

}  // namespace lcl
