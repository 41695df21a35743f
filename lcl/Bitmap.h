// A picture in memory, 24 bits per pixel, with a canvas to draw on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lcl/Canvas.h"
#include "lcl/GtkPtr.h"

namespace lcl {

class TBitmap {
public:
    // A new bitmap is empty: 0 × 0 pixels.
    TBitmap();

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Resizing gives new, black pixels; negative sizes count as 0.
    void SetWidth(int32_t Value);
    void SetHeight(int32_t Value);
    void SetSize(int32_t Width, int32_t Height);

    TCanvas& Canvas() { return *FCanvas; }
    const TCanvas& Canvas() const { return *FCanvas; }

    // Writes the picture as an uncompressed 24-bit BMP, replacing FileName
    // whole or not at all; throws kavrel::picture::EFCreateError when the file cannot be made.
    void SaveToFile(const std::string& FileName) const;

private:
    TCairoSurfacePtr FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};

}  // namespace lcl
