/*
 * Paints the preview and supplies the sizes and words that must agree with it. Painting and
 * DrawnSymbolSide share one scale, so the size reported is the size drawn. The window fills its
 * module bitmap through CopySymbolToBitmap, later paints from it, and shows TextTooLongMessage
 * when there was text but the copy shows no symbol.
 */
#include "app/Preview.h"

namespace {

// The paint's scale: the preview's smaller side over the bitmap's side along it,
// as a double, so that a product truncates only once.
double PreviewScale(int32_t Width, int32_t Height, int32_t BitmapWidth, int32_t BitmapHeight) {
    // Both bitmap sides must be above 0, which is the callers' duty. A 290 × 400 preview of a
    // 29-pixel bitmap gives 290 / 29 = 10.
    return Width < Height ? double(Width) / BitmapWidth : double(Height) / BitmapHeight;
}

}  // namespace

void PaintQRCodePreview(lcl::TCanvas& Canvas, int32_t Width, int32_t Height, const lcl::TBitmap* QRCodeBitmap,
                        const std::string& Comment) {
    Canvas.Brush().SetColor(lcl::clWhite);
    Canvas.FillRect(lcl::Rect(0, 0, Width, Height));
    if (QRCodeBitmap && QRCodeBitmap->Width() > 0 && QRCodeBitmap->Height() > 0) {
        const double Scale = PreviewScale(Width, Height, QRCodeBitmap->Width(), QRCodeBitmap->Height());
        Canvas.StretchDraw(
            lcl::Rect(0, 0, int32_t(QRCodeBitmap->Width() * Scale), int32_t(QRCodeBitmap->Height() * Scale)),
            *QRCodeBitmap);
    }
    // Drawn last and at a fixed height, so the comment lies over the symbol's top-left corner and
    // hides more modules the smaller they are drawn.
    Canvas.Font().SetHeight(14);
    Canvas.TextOut(0, 0, Comment);
}

int32_t DrawnSymbolSide(int32_t Width, int32_t Height, int32_t BitmapSide) {
    return int32_t(BitmapSide * PreviewScale(Width, Height, BitmapSide, BitmapSide));
}

bool CopySymbolToBitmap(const kavrel::TQRCodeSymbol& Symbol, lcl::TBitmap& Bitmap) {
    Bitmap.SetSize(Symbol.RowCount(), Symbol.ColumnCount());
    for (int32_t y = 0; y < Symbol.RowCount(); ++y)
        for (int32_t x = 0; x < Symbol.ColumnCount(); ++x)
            Bitmap.Canvas().SetPixel(x, y, Symbol.IsDark(y, x) ? lcl::clBlack : lcl::clWhite);
    // With a quiet zone of 4, version 1 has 21 + 8 = 29 rows, and 29 > 8; without a symbol, 8 > 8
    // is false.
    return Symbol.RowCount() > 2 * Symbol.QuietZoneSize();
}

// The values must keep the order of TSymbolCapacity's fields.
const TSymbolCapacity LargestSymbolCapacity = {
    kavrel::CapacityAtLevelL(kavrel::dmNumeric, 40),
    kavrel::CapacityAtLevelL(kavrel::dmAlphanumeric, 40),
    kavrel::CapacityAtLevelL(kavrel::dmByte, 40),
    // Text beyond Latin-1 goes as UTF-8 after the 3-byte mark EF BB BF.
    kavrel::CapacityAtLevelL(kavrel::dmByte, 40) - 3,
};

std::string TextTooLongMessage() {
    const TSymbolCapacity& Most = LargestSymbolCapacity;
    return "The text is too long for a QR Code symbol.\n\n"
           "One symbol holds at most " +
           std::to_string(Most.Digits) + " digits, or " + std::to_string(Most.Alphanumerics) +
           " characters from 0-9, A-Z, space and $ % * + - . / :, or " + std::to_string(Most.Latin1Bytes) +
           " letters of Latin-1 (one byte each), or " + std::to_string(Most.Utf8Bytes) +
           " bytes of other text in UTF-8, where a letter beyond Latin-1 takes 2 to 4 bytes (3 of the symbol's " +
           std::to_string(Most.Latin1Bytes) + " bytes mark the text as UTF-8).";
}
