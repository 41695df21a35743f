// A component with a GTK widget on screen, placed in its parent by its
// bounds or by its alignment.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "lcl/Component.h"
#include "lcl/GtkPtr.h"

namespace lcl {

class TWinControl;

class TControl : public TComponent {
public:
    ~TControl() override;

    // The outermost widget, the one the parent places.
    GtkWidget* Widget() const { return FWidget.get(); }

    TWinControl* Parent() const { return FParent; }
    // Places the widget in Parent's box.
    void SetParent(TWinControl* Value);

    // The designed place, in the parent's client area; aligned controls get
    // their real place from the parent, and Bounds() reports it.
    void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    const TRect& DesignedBounds() const { return FDesignedBounds; }
    const TRect& Bounds() const { return FBounds; }
    int32_t Left() const { return FBounds.Left; }
    int32_t Top() const { return FBounds.Top; }
    int32_t Width() const { return FBounds.Width(); }
    int32_t Height() const { return FBounds.Height(); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    int32_t TabOrder() const { return FTabOrder; }
    void SetTabOrder(int32_t Value) { FTabOrder = Value; }

    void SetProperty(const std::string& Name, const TLayoutValue& Value) override;

    // The widget inside that takes the keyboard focus and speaks for the
    // control to screen readers; the outermost one unless a control says otherwise.
    virtual GtkWidget* FocusWidget() const { return Widget(); }
    // What screen readers announce for the control (ATK name and description).
    void SetAccessibleName(const std::string& Value);
    void SetAccessibleDescription(const std::string& Value);
    std::string AccessibleName() const;
    std::string AccessibleDescription() const;

    // The place the control takes when alignment offers it Offered; a control
    // that sizes itself to its content answers differently.
    virtual TRect AutoSizedBounds(const TRect& Offered) const { return Offered; }
    // Gives the control its place: Area is in the parent's client coordinates,
    // Origin is where that client area lies in the GDK window.
    void PlaceAt(const TRect& Area, int32_t OriginX, int32_t OriginY);

protected:
    // Takes ownership of the control's outermost widget.
    explicit TControl(GtkWidget* Widget);
    // Connects a signal of Instance (the widget or one inside it) that is
    // disconnected again when the control goes.
    void Connect(gpointer Instance, const char* Signal, GCallback Callback);
    // For a control that GTK places itself (a window).
    void SetActualBounds(const TRect& Value) { FBounds = Value; }

private:
    struct TConnection {
        gpointer Instance;
        gulong Handler;
    };

    TGObjectPtr<GtkWidget> FWidget;
    std::vector<TConnection> FConnections;
    TWinControl* FParent = nullptr;
    TRect FDesignedBounds;
    TRect FBounds;
    TAlign FAlign = alNone;
    int32_t FTabOrder = -1;
};

}  // namespace lcl
