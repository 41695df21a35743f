/*
 * Shows a picture that OnPaint draws in memory. Exposed has PaintBuffer run the handler on FBuffer
 * and then copies the exposed part to the window. Canvas runs the same PaintBuffer when FInvalid
 * is set or the size differs, so it can be read without an expose.
 */
#include "lcl/PaintBox.h"

#include "lcl/Guarded.h"

namespace lcl {

TPaintBox::TPaintBox() : TControl(gtk_drawing_area_new()) {
    Connect(Widget(), "expose-event", G_CALLBACK(&TPaintBox::Exposed));
    // A drawing area is not sent button presses unless it asks for them.
    gtk_widget_add_events(Widget(), GDK_BUTTON_PRESS_MASK);
    Connect(Widget(), "button-press-event", G_CALLBACK(&TPaintBox::Pressed));
}

gboolean TPaintBox::Pressed(GtkWidget* Area, GdkEventButton* Event, gpointer Self) {
    auto* Box = static_cast<TPaintBox*>(Self);
    const bool OpensMenu = Event->type == GDK_BUTTON_PRESS && Event->button == 3 && Box->FPopupMenu;
    if (OpensMenu) Guarded([&] { Box->FPopupMenu->Popup(Area, *Event); });
    return OpensMenu;
}

TCanvas& TPaintBox::Canvas() {
    // FPainting lets OnPaint itself call Canvas without starting another paint.
    if (!FPainting && (FInvalid || FBuffer.Width() != Width() || FBuffer.Height() != Height())) PaintBuffer();
    return FBuffer.Canvas();
}

void TPaintBox::PaintBuffer() {
    FBuffer.SetSize(Width(), Height());
    // Cleared before the handler runs, so an Invalidate made inside it still counts.
    FInvalid = false;
    FPainting = true;
    // Resets the flag also when OnPaint throws; left set, it would keep Canvas from repainting.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } Done{FPainting};
    if (FOnPaint) FOnPaint(this);
}

void TPaintBox::Repaint() {
    GtkWidget* Area = Widget();
    if (!GTK_WIDGET_DRAWABLE(Area)) return;
    gtk_widget_queue_draw(Area);
    // Delivers the queued expose at once, so Exposed runs before this returns.
    gdk_window_process_updates(Area->window, FALSE);
}

void TPaintBox::Invalidate() {
    FInvalid = true;
    gtk_widget_queue_draw(Widget());
}

gboolean TPaintBox::Exposed(GtkWidget* Area, GdkEventExpose* Event, gpointer Self) {
    Guarded([&] {
        auto* Box = static_cast<TPaintBox*>(Self);
        Box->PaintBuffer();
        const TCairoPtr Context(gdk_cairo_create(Area->window));
        gdk_cairo_region(Context.get(), Event->region);
        cairo_clip(Context.get());
        cairo_set_source_surface(Context.get(), Box->FBuffer.Canvas().Surface(), 0, 0);
        // Replaces the window's pixels instead of blending the picture over them.
        cairo_set_operator(Context.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(Context.get());
    });
    return TRUE;
}

void TPaintBox::SetEvent(const std::string& Name, const TMethod& Handler) {
    if (Name == "OnPaint")
        SetOnPaint(NotifyHandler(Name, Handler));
    else
        TControl::SetEvent(Name, Handler);
}

}  // namespace lcl
