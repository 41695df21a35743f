#include "lcl/Edit.h"

namespace lcl {

TEdit::TEdit() : TControl(gtk_entry_new()) {}

std::string TEdit::Text() const { return gtk_entry_get_text(GTK_ENTRY(Widget())); }

void TEdit::SetText(const std::string& Value) { gtk_entry_set_text(GTK_ENTRY(Widget()), Value.c_str()); }

}  // namespace lcl
