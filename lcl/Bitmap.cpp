#include "lcl/Bitmap.h"

#include <algorithm>
#include <vector>

#include "picture/BmpWriter.h"
#include "picture/WholeFile.h"

namespace lcl {

TBitmap::TBitmap() { SetSize(0, 0); }

void TBitmap::SetWidth(int32_t Value) { SetSize(Value, FHeight); }
void TBitmap::SetHeight(int32_t Value) { SetSize(FWidth, Value); }

void TBitmap::SetSize(int32_t Width, int32_t Height) {
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (FSurface && Width == FWidth && Height == FHeight) return;
    // The canvas draws on the surface, so it goes first.
    FCanvas.reset();
    FSurface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height));
    FCanvas = std::make_unique<TCanvas>(FSurface.get());
    FWidth = Width;
    FHeight = Height;
}

void TBitmap::SaveToFile(const std::string& FileName) const {
    // The canvas's rows are already the 0x00RRGGBB pixels that the BMP encoder takes.
    kavrel::picture::WriteFileWhole(FileName, kavrel::picture::EncodeBmp24(FWidth, FHeight, FCanvas->RGBPixels()));
}

}  // namespace lcl
