/*
 * Wraps a GTK button. Its "clicked" signal, connected in the constructor with the control itself
 * as user data, reaches Click, which runs the OnClick handler if one is set. Layout names that the
 * button does not know go on to TControl.
 */
#include "lcl/Button.h"

#include "lcl/Guarded.h"

namespace lcl {

TButton::TButton() : TControl(gtk_button_new()) { Connect(Widget(), "clicked", G_CALLBACK(&TButton::Clicked)); }

std::string TButton::Caption() const {
    const gchar* Label = gtk_button_get_label(GTK_BUTTON(Widget()));
    // GTK answers null until a label has been set, and a std::string must not be built from null.
    return Label ? Label : "";
}

void TButton::SetCaption(const std::string& Value) { gtk_button_set_label(GTK_BUTTON(Widget()), Value.c_str()); }

void TButton::Click() {
    if (FOnClick) FOnClick(this);
}

void TButton::Clicked(GtkButton*, gpointer Self) {
    Guarded([Self] { static_cast<TButton*>(Self)->Click(); });
}

void TButton::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    if (Name == "Caption")
        SetCaption(StringValue(Name, Value));
    else
        TControl::SetProperty(Name, Value);
}

void TButton::SetEvent(const std::string& Name, const TMethod& Handler) {
    if (Name == "OnClick")
        SetOnClick(NotifyHandler(Name, Handler));
    else
        TControl::SetEvent(Name, Handler);
}

}  // namespace lcl
