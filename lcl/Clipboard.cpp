/*
 * Puts a picture on the desktop clipboard by repacking the canvas's 0x00RRGGBB values into a
 * GdkPixbuf of three bytes per pixel, which GTK then offers to other programs.
 */
#include "lcl/Clipboard.h"

#include <gtk/gtk.h>

#include "lcl/GtkPtr.h"

namespace lcl {

void TClipboard::SetPicture(const TBitmap& Picture) {
    GtkClipboard* Clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (Picture.Width() <= 0 || Picture.Height() <= 0) {
        gtk_clipboard_clear(Clipboard);
        return;
    }
    const TGObjectPtr<GdkPixbuf> Pixbuf(
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, Picture.Width(), Picture.Height()));
    // The pixbuf is null when its memory cannot be had; the clipboard then keeps what it held.
    if (!Pixbuf) return;
    const std::vector<uint32_t> Pixels = Picture.Canvas().RGBPixels();
    guchar* Rows = gdk_pixbuf_get_pixels(Pixbuf.get());
    const int Stride = gdk_pixbuf_get_rowstride(Pixbuf.get());
    for (int32_t y = 0; y < Picture.Height(); ++y) {
        // Each row starts at a multiple of the stride, not right after the last one: 3 pixels fill
        // 9 bytes, but rows are padded and may lie 12 apart.
        guchar* Out = Rows + ptrdiff_t(y) * Stride;
        for (int32_t x = 0; x < Picture.Width(); ++x) {
            const uint32_t Pixel = Pixels[size_t(y) * size_t(Picture.Width()) + size_t(x)];
            *Out++ = guchar(Pixel >> 16);
            *Out++ = guchar(Pixel >> 8);
            *Out++ = guchar(Pixel);
        }
    }
    gtk_clipboard_set_image(Clipboard, Pixbuf.get());
}

}  // namespace lcl
