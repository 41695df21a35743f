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

// The most characters of Mode (digits, alphanumeric characters or bytes) that
// a symbol of VersionNumber (1..40) holds at level L; 0 for other versions.
int32_t CapacityAtLevelL(TDataMode Mode, int32_t VersionNumber);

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

    // What the last encoding made, for telling the user about the symbol.
    // Without a symbol (a new facade, or a text that no version holds) the
    // version is 0, the mode dmTerminator, the payload empty and no room is left.

    // The symbol's version, 1..40; 0 without a symbol.
    int32_t Version() const;
    // The mode that carries the text: dmNumeric, dmAlphanumeric or dmByte.
    TDataMode DataMode() const;
    // In byte mode the character set chosen (ceISO88591, ceUTF8BOM or ceUTF8); else ContentEncoding().
    TContentEncoding ByteEncoding() const;
    // The data as a reader hands it back: the digits or characters kept by
    // the mode, or the bytes of byte mode with any byte-order mark.
    const std::string& Payload() const;
    // How many more units of the text's kind (digits in numeric mode,
    // characters in alphanumeric mode, bytes in byte mode) the symbol's
    // version would still hold, and the largest version, 40, would.
    int32_t SpareCapacity() const;
    int32_t SpareCapacityInLargest() const;

private:
    void Rebuild();
    void DescribeSymbol();

    std::u16string FText;
    int32_t FRowCount = 0;
    int32_t FColumnCount = 0;
    TContentEncoding FContentEncoding = ceAuto;
    int32_t FQuietZoneSize = 4;
    T2DBooleanArray FModules;
    int32_t FVersion = 0;
    TDataMode FDataMode = dmTerminator;
    TContentEncoding FByteEncoding = ceAuto;
    std::string FPayload;
    int32_t FSpareCapacity = 0;
    int32_t FSpareCapacityInLargest = 0;
};

}  // namespace kavrel
