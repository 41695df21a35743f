// Drawing on a picture held in memory: a bitmap, or the back buffer of a
// paint box. Coordinates are pixels from the top-left corner; drawing outside
// the picture is cut off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lcl/Brush.h"
#include "lcl/Font.h"
#include "lcl/GtkPtr.h"
#include "lcl/Types.h"

namespace lcl {

class TBitmap;

class TCanvas {
public:
    // Draws on Surface, a 24-bit Cairo image surface that must outlive the canvas.
    explicit TCanvas(cairo_surface_t* Surface);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }

    int32_t Width() const;
    int32_t Height() const;
    // The Cairo surface drawn on, for showing it on screen.
    cairo_surface_t* Surface() const { return FSurface; }

    // Fills Area with the brush colour.
    void FillRect(const TRect& Area);
    // Outside the picture SetPixel does nothing and Pixel answers clBlack.
    void SetPixel(int32_t X, int32_t Y, TColor Color);
    TColor Pixel(int32_t X, int32_t Y) const;
    // Every pixel, row after row from the top, as 0x00RRGGBB: Width() × Height() values.
    std::vector<uint32_t> RGBPixels() const;
    // Replaces every pixel from values laid out as RGBPixels gives them;
    // does nothing unless Pixels holds exactly Width() × Height() values.
    void SetRGBPixels(const std::vector<uint32_t>& Pixels);
    // Draws Source scaled into Target by nearest-neighbour sampling: every
    // source pixel becomes a block of whole pixels, blocks differing by at most one.
    void StretchDraw(const TRect& Target, const TBitmap& Source);
    // Size of Text in the current font.
    int32_t TextWidth(const std::string& Text);
    int32_t TextHeight(const std::string& Text);
    // Writes Text with its top-left corner at (X, Y) on an opaque box of the
    // brush colour; the empty text draws nothing.
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    // Copies SourceArea of Source one to one into Dest (equal sizes), or
    // scaled by nearest neighbour when the sizes differ.
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceArea);

private:
    TGObjectPtr<PangoLayout> MakeLayout(const std::string& Text);
    uint32_t* Row(int32_t Y) const;

    cairo_surface_t* FSurface;
    TCairoPtr FContext;
    TBrush FBrush;
    TFont FFont;
};

}  // namespace lcl
