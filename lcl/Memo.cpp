#include "lcl/Memo.h"

namespace lcl {

namespace {
GtkWidget* NewScroller() {
    GtkWidget* Scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(Scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(Scroller), GTK_SHADOW_IN);
    return Scroller;
}
}  // namespace

TMemo::TMemo() : TControl(NewScroller()), FTextView(gtk_text_view_new()) {
    // Wrapping at any character: Pango's word-then-character wrapping takes tens of
    // seconds to lay out a pasted line of 100 kB without spaces, freezing the window.
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(FTextView), GTK_WRAP_CHAR);
    // Tab moves on to the next control, as in the other boxes.
    gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(FTextView), FALSE);
    gtk_container_add(GTK_CONTAINER(Widget()), FTextView);
    gtk_widget_show(FTextView);
}

GtkTextBuffer* TMemo::Buffer() const { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(FTextView)); }

std::string TMemo::Text() const {
    GtkTextIter Start, End;
    gtk_text_buffer_get_bounds(Buffer(), &Start, &End);
    const TGMemoryPtr<gchar> Text(gtk_text_buffer_get_text(Buffer(), &Start, &End, TRUE));
    return Text.get();
}

void TMemo::SetText(const std::string& Value) { gtk_text_buffer_set_text(Buffer(), Value.data(), int(Value.size())); }

}  // namespace lcl
