#include "lcl/Label.h"

namespace lcl {

TLabel::TLabel() : TControl(gtk_label_new(nullptr)) {
    // Top-left, as a label beside or above its control reads.
    gtk_misc_set_alignment(GTK_MISC(Widget()), 0.0f, 0.0f);
}

std::string TLabel::Caption() const { return gtk_label_get_text(GTK_LABEL(Widget())); }

void TLabel::SetCaption(const std::string& Value) { gtk_label_set_text(GTK_LABEL(Widget()), Value.c_str()); }

TRect TLabel::AutoSizedBounds(const TRect& Offered) const {
    GtkRequisition Size;
    gtk_widget_get_child_requisition(Widget(), &Size);
    return Rect(Offered.Left, Offered.Top, Offered.Left + Size.width, Offered.Top + Size.height);
}

void TLabel::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    if (Name == "Caption")
        SetCaption(StringValue(Name, Value));
    else
        TControl::SetProperty(Name, Value);
}

}  // namespace lcl
