/*
 * Wraps a GtkLabel, which holds the caption itself; FAutoSize is the one piece of state kept here.
 * It decides both whether a long line gets an ellipsis and whether AutoSizedBounds shrinks the
 * offered rectangle to the text.
 */
#include "lcl/Label.h"

namespace lcl {

TLabel::TLabel() : TControl(gtk_label_new(nullptr)) {
    // Top-left, as a label beside or above its control reads.
    gtk_misc_set_alignment(GTK_MISC(Widget()), 0.0f, 0.0f);
}

std::string TLabel::Caption() const { return gtk_label_get_text(GTK_LABEL(Widget())); }

void TLabel::SetCaption(const std::string& Value) { gtk_label_set_text(GTK_LABEL(Widget()), Value.c_str()); }

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    gtk_label_set_ellipsize(GTK_LABEL(Widget()), Value ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
    gtk_widget_queue_resize(Widget());
}

void TLabel::SetFontScale(double Value) {
    PangoAttrList* Attributes = pango_attr_list_new();
    // The list takes over the attribute, and the label takes its own reference to the list, so the
    // unref below drops just ours.
    pango_attr_list_insert(Attributes, pango_attr_scale_new(Value));
    gtk_label_set_attributes(GTK_LABEL(Widget()), Attributes);
    pango_attr_list_unref(Attributes);
}

void TLabel::SetFocusControl(TControl* Value) {
    GtkWidget* Target = Value ? Value->FocusWidget() : nullptr;
    gtk_label_set_mnemonic_widget(GTK_LABEL(Widget()), Target);
    if (!Target) return;
    // Hands over the caption as it reads now, so the caption has to be set before this call.
    Value->SetAccessibleName(Caption());
    AtkObject* Self = gtk_widget_get_accessible(Widget());
    AtkObject* Other = gtk_widget_get_accessible(Target);
    // An ATK relation is recorded on one side, so both objects get their half.
    atk_object_add_relationship(Self, ATK_RELATION_LABEL_FOR, Other);
    atk_object_add_relationship(Other, ATK_RELATION_LABELLED_BY, Self);
}

TRect TLabel::AutoSizedBounds(const TRect& Offered) const {
    if (!FAutoSize) return Offered;
    GtkRequisition Size;
    // Reads the size from the label's last size request without measuring again. A 50 by 15
    // request offered a corner at 10, 20 gives a rectangle from 10, 20 to 60, 35.
    gtk_widget_get_child_requisition(Widget(), &Size);
    return Rect(Offered.Left, Offered.Top, Offered.Left + Size.width, Offered.Top + Size.height);
}

void TLabel::SetProperty(const std::string& Name, const TLayoutValue& Value) {
    if (Name == "Caption")
        SetCaption(StringValue(Name, Value));
    else if (Name == "AutoSize")
        SetAutoSize(BooleanValue(Name, Value));
    else
        TControl::SetProperty(Name, Value);
}

}  // namespace lcl
