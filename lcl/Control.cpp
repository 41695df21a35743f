/*
 * Ties a component to its GTK widget: it holds the widget, records signal connections, and keeps
 * two rectangles. The designed bounds are what the layout or the program asked for; the actual
 * bounds start as a copy and are replaced when PlaceAt gives the control its final place. Changes
 * to bounds or alignment only queue a resize, and only when there is a parent.
 */
#include "lcl/Control.h"

#include <algorithm>
#include <map>

#include "lcl/WinControl.h"

namespace lcl {

TControl::TControl(GtkWidget* Widget) : FWidget(AdoptObject(Widget)) {}

// Handlers go first, while the widgets still exist, because each was connected with this object as
// its data; destroying a window could otherwise call into a control that is half gone.
TControl::~TControl() {
    for (const TConnection& Connection : FConnections)
        g_signal_handler_disconnect(Connection.Instance, Connection.Handler);
    // A child widget goes with its window; a window goes when its control does.
    if (GTK_IS_WINDOW(FWidget.get())) gtk_widget_destroy(FWidget.get());
}

void TControl::Connect(gpointer Instance, const char* Signal, GCallback Callback) {
    FConnections.push_back({Instance, g_signal_connect(Instance, Signal, Callback, this)});
}

void TControl::SetParent(TWinControl* Value) {
    if (FParent == Value) return;
    // A GTK widget has at most one parent, so it leaves the old box before joining the new one.
    // The box drops its reference here, and FWidget keeps the widget alive in between.
    if (FParent) gtk_container_remove(GTK_CONTAINER(FParent->Box()), FWidget.get());
    FParent = Value;
    if (FParent) FParent->InsertControl(*this);
}

void TControl::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    FDesignedBounds = Rect(Left, Top, Left + Width, Top + Height);
    // Until the next placement, Bounds() reports the designed place even for an aligned control.
    FBounds = FDesignedBounds;
    if (FParent) gtk_widget_queue_resize(FWidget.get());
}

void TControl::SetAlign(TAlign Value) {
    FAlign = Value;
    if (FParent) gtk_widget_queue_resize(FWidget.get());
}

void TControl::SetAccessibleName(const std::string& Value) {
    // The name goes to the focus widget, since that is the one screen readers follow.
    atk_object_set_name(gtk_widget_get_accessible(FocusWidget()), Value.c_str());
}

void TControl::SetAccessibleDescription(const std::string& Value) {
    atk_object_set_description(gtk_widget_get_accessible(FocusWidget()), Value.c_str());
}

std::string TControl::AccessibleName() const {
    const gchar* Name = atk_object_get_name(gtk_widget_get_accessible(FocusWidget()));
    return Name ? Name : "";
}

std::string TControl::AccessibleDescription() const {
    const gchar* Description = atk_object_get_description(gtk_widget_get_accessible(FocusWidget()));
    return Description ? Description : "";
}

void TControl::PlaceAt(const TRect& Area, int32_t OriginX, int32_t OriginY) {
    // A negative size becomes 0 in Bounds(), while GTK still gets 1: an area from 20 to 15 is
    // reported as 0 wide and allocated 1 pixel.
    FBounds = Rect(Area.Left, Area.Top, Area.Left + std::max(Area.Width(), 0), Area.Top + std::max(Area.Height(), 0));
    // GTK allocates no widget smaller than 1 × 1.
    GtkAllocation Allocation = {OriginX + FBounds.Left, OriginY + FBounds.Top, std::max(FBounds.Width(), 1),
                                std::max(FBounds.Height(), 1)};
    gtk_widget_size_allocate(FWidget.get(), &Allocation);
}

void TControl::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    // Each geometry name replaces one value and keeps the other three, so they may come in any
    // order. With Left 8, a Width of 75 moves the right edge to 83. B refers to the rectangle that
    // SetBounds overwrites, which works because the arguments are passed as copies.
    const TRect& B = FDesignedBounds;
    if (Name == "Left") {
        SetBounds(int32_t(IntegerValue(Name, Value)), B.Top, B.Width(), B.Height());
    } else if (Name == "Top") {
        SetBounds(B.Left, int32_t(IntegerValue(Name, Value)), B.Width(), B.Height());
    } else if (Name == "Width") {
        SetBounds(B.Left, B.Top, int32_t(IntegerValue(Name, Value)), B.Height());
    } else if (Name == "Height") {
        SetBounds(B.Left, B.Top, B.Width(), int32_t(IntegerValue(Name, Value)));
    } else if (Name == "TabOrder") {
        SetTabOrder(int32_t(IntegerValue(Name, Value)));
    } else if (Name == "Align") {
        static const std::map<std::string, TAlign> Aligns = {{"alNone", alNone},     {"alTop", alTop},
                                                             {"alBottom", alBottom}, {"alLeft", alLeft},
                                                             {"alRight", alRight},   {"alClient", alClient}};
        const auto Found = Aligns.find(IdentifierValue(Name, Value));
        // The parameter Name hides the method, hence this->.
        if (Found == Aligns.end()) throw ELayoutError(this->Name() + ": unknown alignment " + Value.Text);
        SetAlign(Found->second);
    } else {
        TComponent::SetProperty(Name, Value);
    }
}

}  // namespace lcl
