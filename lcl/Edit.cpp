/*
 * Wraps a one-line GTK entry and turns its "changed" and "activate" signals into OnChange and
 * OnActivate, each skipped when no handler is set. The constructor connects both signals with the
 * control as their data, which the static callbacks cast back.
 */
#include "lcl/Edit.h"

#include "lcl/Guarded.h"

namespace lcl {

TEdit::TEdit() : TControl(gtk_entry_new()) {
    Connect(Widget(), "changed", G_CALLBACK(&TEdit::Changed));
    Connect(Widget(), "activate", G_CALLBACK(&TEdit::Activated));
}

std::string TEdit::Text() const { return gtk_entry_get_text(GTK_ENTRY(Widget())); }

// A new text raises "changed" just as typing does, so an OnChange handler that sets a different
// text is entered again from within.
void TEdit::SetText(const std::string& Value) { gtk_entry_set_text(GTK_ENTRY(Widget()), Value.c_str()); }

void TEdit::Changed(GtkEditable*, gpointer Self) {
    Guarded([Self] {
        auto* Edit = static_cast<TEdit*>(Self);
        if (Edit->FOnChange) Edit->FOnChange(Edit);
    });
}

void TEdit::Activated(GtkEntry*, gpointer Self) {
    Guarded([Self] {
        auto* Edit = static_cast<TEdit*>(Self);
        if (Edit->FOnActivate) Edit->FOnActivate(Edit);
    });
}

void TEdit::SetEvent(const std::string& Name, const TMethod& Handler) {
    if (Name == "OnChange")
        SetOnChange(NotifyHandler(Name, Handler));
    else if (Name == "OnActivate")
        SetOnActivate(NotifyHandler(Name, Handler));
    else
        TControl::SetEvent(Name, Handler);
}

}  // namespace lcl
