// The window's drawing rules, apart from the window so that they can be
// checked on a bitmap without a screen.
#pragma once

#include <cstdint>
#include <string>

#include "lcl/Bitmap.h"
#include "lcl/Canvas.h"
#include "qrcode/QRCodeSymbol.h"

// Paints a preview of Width × Height pixels: white, then QRCodeBitmap (when
// there is one and it is not empty) enlarged by nearest neighbour to fit the
// preview's smaller side, from the top-left corner, then Comment on an
// opaque white box at (0, 0), cut at the right edge.
void PaintQRCodePreview(lcl::TCanvas& Canvas, int32_t Width, int32_t Height, const lcl::TBitmap* QRCodeBitmap,
                        const std::string& Comment);

// The side in pixels of the square that PaintQRCodePreview fills with a
// square module bitmap of BitmapSide pixels (> 0) in a Width × Height preview.
int32_t DrawnSymbolSide(int32_t Width, int32_t Height, int32_t BitmapSide);

// Makes Bitmap the picture of Symbol, one pixel per module: black for dark,
// white for light. Answers whether it shows a symbol: false for the empty
// text, and for a text that no symbol holds (only the quiet zone is left).
bool CopySymbolToBitmap(const kavrel::TQRCodeSymbol& Symbol, lcl::TBitmap& Bitmap);

// The most that the largest symbol holds of each kind of text: digits;
// characters of the alphanumeric set; bytes of text within Latin-1, one per
// letter; and bytes of UTF-8 for text beyond Latin-1, which carries a mark.
struct TSymbolCapacity {
    int32_t Digits;
    int32_t Alphanumerics;
    int32_t Latin1Bytes;
    int32_t Utf8Bytes;
};
extern const TSymbolCapacity LargestSymbolCapacity;

// What the user is told when the text is too long for any symbol: each of
// the limits above.
std::string TextTooLongMessage();
