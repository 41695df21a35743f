/*
 * Lays out child controls whenever the layout box reports its allocation. The box calls Arrange
 * with the control as its data; Arrange gathers the children's alignments and designed bounds,
 * lets AlignRects divide the client area, and places each child. Insertion order decides who gets
 * space first, while TabOrder affects only the focus chain.
 */
#include "lcl/WinControl.h"

#include <algorithm>

#include "lcl/LayoutBox.h"

namespace lcl {

std::vector<TRect> AlignRects(const TRect& Client, const std::vector<TAlignItem>& Items) {
    std::vector<TRect> Result(Items.size());
    // Shrinks as strips are taken. In a client area 100 by 80, an alTop item of height 10 gets
    // rows 0 to 10, and an alBottom item of height 20 then gets 60 to 80.
    TRect Rest = Client;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TRect& D = Items[i].Designed;
        if (Items[i].Align == alTop) {
            Result[i] = Rect(Rest.Left, Rest.Top, Rest.Right, Rest.Top + D.Height());
            Rest.Top = Result[i].Bottom;
        } else if (Items[i].Align == alBottom) {
            Result[i] = Rect(Rest.Left, Rest.Bottom - D.Height(), Rest.Right, Rest.Bottom);
            Rest.Bottom = Result[i].Top;
        }
    }
    // A separate pass, so top and bottom strips span the full width even when inserted after side
    // strips.
    for (size_t i = 0; i < Items.size(); ++i) {
        const TRect& D = Items[i].Designed;
        if (Items[i].Align == alLeft) {
            Result[i] = Rect(Rest.Left, Rest.Top, Rest.Left + D.Width(), Rest.Bottom);
            Rest.Left = Result[i].Right;
        } else if (Items[i].Align == alRight) {
            Result[i] = Rect(Rest.Right - D.Width(), Rest.Top, Rest.Right, Rest.Bottom);
            Rest.Right = Result[i].Left;
        }
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        // Nothing is taken from Rest here, so several alClient items get the same rectangle.
        if (Items[i].Align == alClient) Result[i] = Rest;
        if (Items[i].Align == alNone) Result[i] = Items[i].Designed;
    }
    return Result;
}

// A window must already contain its box, since the child is looked up here.
TWinControl::TWinControl(GtkWidget* Widget)
    : TControl(Widget), FBox(GTK_IS_WINDOW(Widget) ? gtk_bin_get_child(GTK_BIN(Widget)) : Widget) {
    LayoutBoxSetArranger(FBox, &TWinControl::Arrange, this);
}

// Clears the callback so that the box cannot call into a destroyed control.
TWinControl::~TWinControl() { LayoutBoxSetArranger(FBox, nullptr, nullptr); }

void TWinControl::InsertControl(TControl& Control) {
    FControls.push_back(&Control);
    gtk_container_add(GTK_CONTAINER(FBox), Control.Widget());
}

void TWinControl::Arrange(gpointer Self, const GtkAllocation* Allocation) {
    auto* Control = static_cast<TWinControl*>(Self);
    Control->BoxAllocated(*Allocation);
    const int32_t Border = Control->BorderWidth();
    // Relative to the box: width 100 with border 1 spans 1 to 99. The box's own origin goes to
    // PlaceAt separately.
    const TRect Client = Rect(Border, Border, Allocation->width - Border, Allocation->height - Border);
    std::vector<TAlignItem> Items;
    for (const TControl* Child : Control->FControls) Items.push_back({Child->Align(), Child->DesignedBounds()});
    const std::vector<TRect> Places = AlignRects(Client, Items);
    for (size_t i = 0; i < Places.size(); ++i)
        Control->FControls[i]->PlaceAt(Control->FControls[i]->AutoSizedBounds(Places[i]), Allocation->x, Allocation->y);
}

void TWinControl::Loaded() {
    // Sorts a copy, because the order of FControls drives alignment; the stable sort keeps
    // insertion order for equal TabOrder values.
    std::vector<TControl*> Order = FControls;
    std::stable_sort(Order.begin(), Order.end(),
                     [](const TControl* A, const TControl* B) { return A->TabOrder() < B->TabOrder(); });
    GList* Chain = nullptr;
    for (const TControl* Child : Order) Chain = g_list_append(Chain, Child->Widget());
    gtk_container_set_focus_chain(GTK_CONTAINER(FBox), Chain);
    // GTK keeps its own copy of the chain, so the list is freed here.
    g_list_free(Chain);
}

}  // namespace lcl
