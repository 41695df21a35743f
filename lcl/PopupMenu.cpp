/*
 * Wraps a GTK menu whose items call C++ handlers. Add pairs each item with a record of the menu
 * and its handler; GTK hands that record back on activation.
 */
#include "lcl/PopupMenu.h"

#include "lcl/Guarded.h"

namespace lcl {

TPopupMenu::TPopupMenu() : FMenu(AdoptObject(gtk_menu_new()).release()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(const std::string& Caption, TNotifyEvent OnClick) {
    // Each record has its own allocation, so the pointer given to GTK stays valid when the vector
    // grows.
    auto& Item = FItems.emplace_back(std::make_unique<TItem>(TItem{this, std::move(OnClick)}));
    GtkWidget* Widget = gtk_menu_item_new_with_label(Caption.c_str());
    // The item lives as long as the menu, and the menu as long as we do.
    g_signal_connect(Widget, "activate", G_CALLBACK(&TPopupMenu::Activated), Item.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(FMenu.get()), Widget);
    gtk_widget_show(Widget);
}

void TPopupMenu::Popup(GtkWidget* Owner, const GdkEventButton& Event) {
    gtk_menu_set_screen(GTK_MENU(FMenu.get()), gtk_widget_get_screen(Owner));
    gtk_menu_popup(GTK_MENU(FMenu.get()), nullptr, nullptr, nullptr, nullptr, Event.button, Event.time);
}

void TPopupMenu::Activated(GtkMenuItem*, gpointer Item) {
    auto* Self = static_cast<TItem*>(Item);
    Guarded([&] {
        // An empty handler makes the item do nothing; calling an empty std::function would throw.
        if (Self->OnClick) Self->OnClick(Self->Menu);
    });
}

}  // namespace lcl
