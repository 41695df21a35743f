// Owning wrappers for the GLib, Cairo and Pango objects the layer holds, so
// every one is released on scope exit, also when an exception passes.
#pragma once

#include <cairo.h>
#include <glib-object.h>
#include <gtk/gtk.h>
#include <pango/pango.h>

#include <memory>

namespace lcl {

struct TGObjectUnref {
    void operator()(gpointer Object) const { g_object_unref(Object); }
};
// One reference to a GObject (widgets included).
template <class T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// Takes a new object, floating or not, into our ownership.
template <class T>
TGObjectPtr<T> AdoptObject(T* Object) {
    g_object_ref_sink(Object);
    return TGObjectPtr<T>(Object);
}

struct TCairoDestroy {
    void operator()(cairo_t* Context) const { cairo_destroy(Context); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TCairoDestroy>;

struct TCairoSurfaceDestroy {
    void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
using TCairoSurfacePtr = std::unique_ptr<cairo_surface_t, TCairoSurfaceDestroy>;

struct TFontDescriptionFree {
    void operator()(PangoFontDescription* Description) const { pango_font_description_free(Description); }
};
using TFontDescriptionPtr = std::unique_ptr<PangoFontDescription, TFontDescriptionFree>;

struct TGFree {
    void operator()(gpointer Memory) const { g_free(Memory); }
};
// A string or buffer that GLib allocated and the caller must g_free.
template <class T>
using TGMemoryPtr = std::unique_ptr<T, TGFree>;

// A top-level widget of our own (a dialog): destroyed, which also drops
// GTK's reference to it.
struct TWidgetDestroy {
    void operator()(GtkWidget* Widget) const { gtk_widget_destroy(Widget); }
};
using TDialogPtr = std::unique_ptr<GtkWidget, TWidgetDestroy>;

}  // namespace lcl
