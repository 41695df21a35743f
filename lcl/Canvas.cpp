/*
 * Draws on a Cairo image surface in two ways: through a Cairo context for rectangles, text and
 * CopyRect, and straight into pixel memory for single pixels, whole pictures and StretchDraw. Both
 * work on the same surface, so direct access first flushes what Cairo has pending, and direct
 * writes mark the surface dirty afterwards so that Cairo drops what it cached. Methods that change
 * the context's settings restore them before they return.
 */
#include "lcl/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "lcl/Bitmap.h"

namespace lcl {

namespace {

// Cairo's 24-bit pixels are 0x00RRGGBB, a TColor is 0x00BBGGRR: the one turns into
// the other by swapping red and blue, in either direction.
uint32_t SwapRedAndBlue(uint32_t Color) { return (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF); }

// Cairo takes each channel as a fraction of 1, and red is TColor's lowest byte: 0x000080FF gives
// red 1.0, green about 0.502 and blue 0.
void SetSourceColor(cairo_t* Context, TColor Color) {
    cairo_set_source_rgb(Context, (Color & 0xFF) / 255.0, (Color >> 8 & 0xFF) / 255.0, (Color >> 16 & 0xFF) / 255.0);
}

}  // namespace

TCanvas::TCanvas(cairo_surface_t* Surface) : FSurface(Surface), FContext(cairo_create(Surface)) {}

int32_t TCanvas::Width() const { return cairo_image_surface_get_width(FSurface); }
int32_t TCanvas::Height() const { return cairo_image_surface_get_height(FSurface); }

// The stride counts bytes and may exceed four times the width, so the offset is added before the
// cast to pixels. Y is not checked here: callers keep it from 0 to Height() - 1 and flush the
// surface first.
uint32_t* TCanvas::Row(int32_t Y) const {
    unsigned char* Data = cairo_image_surface_get_data(FSurface);
    return reinterpret_cast<uint32_t*>(Data + ptrdiff_t(Y) * cairo_image_surface_get_stride(FSurface));
}

void TCanvas::FillRect(const TRect& Area) {
    cairo_t* Context = FContext.get();
    cairo_save(Context);
    cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
    SetSourceColor(Context, FBrush.Color());
    cairo_rectangle(Context, Area.Left, Area.Top, Area.Width(), Area.Height());
    cairo_fill(Context);
    cairo_restore(Context);
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color) {
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
    cairo_surface_flush(FSurface);
    Row(Y)[X] = SwapRedAndBlue(Color);
    cairo_surface_mark_dirty_rectangle(FSurface, X, Y, 1, 1);
}

TColor TCanvas::Pixel(int32_t X, int32_t Y) const {
    if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return clBlack;
    cairo_surface_flush(FSurface);
    // The top byte of a 24-bit pixel is unused and may hold anything; masking it lets the result
    // compare equal to a plain TColor.
    return SwapRedAndBlue(Row(Y)[X] & 0xFFFFFF);
}

std::vector<uint32_t> TCanvas::RGBPixels() const {
    const int32_t W = Width(), H = Height();
    std::vector<uint32_t> Pixels(size_t(W) * size_t(H));
    cairo_surface_flush(FSurface);
    for (int32_t y = 0; y < H; ++y) {
        const uint32_t* Source = Row(y);
        std::transform(Source, Source + W, Pixels.begin() + ptrdiff_t(y) * W, [](uint32_t P) { return P & 0xFFFFFF; });
    }
    return Pixels;
}

void TCanvas::SetRGBPixels(const std::vector<uint32_t>& Pixels) {
    const int32_t W = Width(), H = Height();
    if (Pixels.size() != size_t(W) * size_t(H)) return;
    cairo_surface_flush(FSurface);
    for (int32_t y = 0; y < H; ++y) std::copy_n(Pixels.begin() + ptrdiff_t(y) * W, W, Row(y));
    cairo_surface_mark_dirty(FSurface);
}

void TCanvas::StretchDraw(const TRect& Target, const TBitmap& Source) {
    const int64_t SourceWidth = Source.Width(), SourceHeight = Source.Height();
    const int64_t TargetWidth = Target.Width(), TargetHeight = Target.Height();
    if (SourceWidth <= 0 || SourceHeight <= 0 || TargetWidth <= 0 || TargetHeight <= 0) return;
    const TCanvas& From = Source.Canvas();
    cairo_surface_flush(FSurface);
    cairo_surface_flush(From.FSurface);
    // Only the loop limits are cut to the canvas. Sampling still counts from Target's own edges,
    // so a target starting at column -10 begins with the sample for its eleventh column and keeps
    // its scale.
    const int32_t Top = std::max(Target.Top, 0), Bottom = std::min(Target.Bottom, Height());
    const int32_t Left = std::max(Target.Left, 0), Right = std::min(Target.Right, Width());
    for (int32_t y = Top; y < Bottom; ++y) {
        const uint32_t* SourceRow = From.Row(int32_t((y - Target.Top) * SourceHeight / TargetHeight));
        uint32_t* TargetRow = Row(y);
        // Integer division picks the source column: 3 pixels over 7 give 0, 0, 0, 1, 1, 2, 2,
        // blocks of 3, 2 and 2. The 64-bit sizes make the product 64-bit, so large pictures do not
        // overflow it.
        for (int32_t x = Left; x < Right; ++x) TargetRow[x] = SourceRow[(x - Target.Left) * SourceWidth / TargetWidth];
    }
    cairo_surface_mark_dirty(FSurface);
}

TGObjectPtr<PangoLayout> TCanvas::MakeLayout(const std::string& Text) {
    TGObjectPtr<PangoLayout> Layout(pango_cairo_create_layout(FContext.get()));
    TFontDescriptionPtr Description(pango_font_description_from_string(FFont.Name().c_str()));
    // Pango counts in units of 1/PANGO_SCALE pixel, and an absolute size is not affected by the
    // screen's resolution. With height 0 the size stays as the font name or Pango's default has
    // it.
    if (FFont.Height() > 0) pango_font_description_set_absolute_size(Description.get(), FFont.Height() * PANGO_SCALE);
    pango_layout_set_font_description(Layout.get(), Description.get());
    pango_layout_set_text(Layout.get(), Text.data(), int(Text.size()));
    return Layout;
}

int32_t TCanvas::TextWidth(const std::string& Text) {
    int Width = 0;
    pango_layout_get_pixel_size(MakeLayout(Text).get(), &Width, nullptr);
    return Width;
}

int32_t TCanvas::TextHeight(const std::string& Text) {
    int Height = 0;
    pango_layout_get_pixel_size(MakeLayout(Text).get(), nullptr, &Height);
    return Height;
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    if (Text.empty()) return;
    // One layout serves for both measuring and drawing, so the box fits the text exactly.
    const auto Layout = MakeLayout(Text);
    int Width = 0, Height = 0;
    pango_layout_get_pixel_size(Layout.get(), &Width, &Height);
    FillRect(Rect(X, Y, X + Width, Y + Height));
    cairo_t* Context = FContext.get();
    cairo_save(Context);
    SetSourceColor(Context, FFont.Color());
    cairo_move_to(Context, X, Y);
    pango_cairo_show_layout(Context, Layout.get());
    cairo_restore(Context);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceArea) {
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceArea.Width() <= 0 || SourceArea.Height() <= 0) return;
    cairo_t* Context = FContext.get();
    cairo_save(Context);
    cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(Context, Dest.Left, Dest.Top, Dest.Width(), Dest.Height());
    // The clip is set while coordinates are still the canvas's own; after the translation and
    // scaling below, one unit is one source pixel. With Dest.Left 10, a width of 20 and a
    // SourceArea 10 wide from column 5, source column 5 moves to 0 and lands on canvas column 10,
    // two pixels wide.
    cairo_clip(Context);
    cairo_translate(Context, Dest.Left, Dest.Top);
    cairo_scale(Context, double(Dest.Width()) / SourceArea.Width(), double(Dest.Height()) / SourceArea.Height());
    cairo_set_source_surface(Context, Source.FSurface, -SourceArea.Left, -SourceArea.Top);
    // The filter belongs to the pattern that the line above has just created, so it has to be set
    // after it and before painting.
    cairo_pattern_set_filter(cairo_get_source(Context), CAIRO_FILTER_NEAREST);
    cairo_paint(Context);
    cairo_restore(Context);
}

}  // namespace lcl
