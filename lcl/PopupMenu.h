// A menu of commands that opens where the user right-clicks a control.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "lcl/GtkPtr.h"
#include "lcl/Types.h"

namespace lcl {

class TPopupMenu : public TObject {
public:
    TPopupMenu();
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;
    ~TPopupMenu() override;

    // Appends an item showing Caption that calls OnClick (with the menu as Sender).
    void Add(const std::string& Caption, TNotifyEvent OnClick);
    // Opens the menu at the pointer for the button press Event, on Owner's screen.
    void Popup(GtkWidget* Owner, const GdkEventButton& Event);

    GtkWidget* Widget() const { return FMenu.get(); }

private:
    struct TItem {
        TPopupMenu* Menu;
        TNotifyEvent OnClick;
    };
    struct TMenuDestroy {
        void operator()(GtkWidget* Menu) const {
            gtk_widget_destroy(Menu);
            g_object_unref(Menu);
        }
    };
    static void Activated(GtkMenuItem*, gpointer Item);

    std::unique_ptr<GtkWidget, TMenuDestroy> FMenu;
    std::vector<std::unique_ptr<TItem>> FItems;
};

}  // namespace lcl
