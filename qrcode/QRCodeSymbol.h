// The encoder as the window sees it: text and options in, a square grid of
// dark and light modules with its quiet zone out. Error correction is level L.
#pragma once

#include <cstdint>
#include <string>

#include "qrcode/Types.h"

namespace kavrel {

// Encodes Text at level L. Returns N columns of N modules (N = 21..177, true =
// dark), or an empty grid when no version holds the text.
T2DBooleanArray EncodeToModuleGrid(const std::u16string& Text, TContentEncoding Encoding);

class TQRCodeSymbol {
public:
    // A new facade holds the empty text, ceAuto, a quiet zone of 4 and 0 × 0 modules.
    TQRCodeSymbol();

    const std::u16string& Text() const;
    // Encodes again when Value differs from the stored text.
    void SetText(const std::u16string& Value);

    TContentEncoding ContentEncoding() const;
    // Encodes again when Value differs from the stored option.
    void SetContentEncoding(TContentEncoding Value);

    int32_t QuietZoneSize() const;
    // Encodes again when Value differs and lies in 0..100; other values are ignored.
    void SetQuietZoneSize(int32_t Value);

    // Rows and columns of the picture, quiet zone included: 2 × quiet zone + N.
    int32_t RowCount() const;
    int32_t ColumnCount() const;
    // True for a dark module; the quiet zone and any position outside the picture are light.
    bool IsDark(int32_t Row, int32_t Column) const;

private:
    void Rebuild();

    std::u16string FText;
    int32_t FRowCount = 0;
    int32_t FColumnCount = 0;
    TContentEncoding FContentEncoding = ceAuto;
    int32_t FQuietZoneSize = 4;
    T2DBooleanArray FModules;
};

}  // namespace kavrel
