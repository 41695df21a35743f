// A rectangle of module cells addressed (column, row) and stored row by row:
// 0 light, 1 dark, 255 empty (read back as -1). The accessors check their indexes
// only by assertion, in builds without NDEBUG.
#pragma once

#include <cassert>
#include <cstdint>

#include "qrcode/Types.h"

namespace kavrel {

// The bytes a module cell holds.
constexpr uint8_t LightModule = 0;
constexpr uint8_t DarkModule = 1;
// A cell that no step of the symbol's build has written yet.
constexpr uint8_t EmptyMarker = 255;
// What GetCell answers for the empty marker.
constexpr int32_t EmptyCellValue = -1;

class TByteMatrix {
public:
    // Height rows of Width cells, every cell light (0).
    TByteMatrix(int32_t Width, int32_t Height);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // The cell in column X, row Y: -1 for the empty marker, else 0..254.
    int32_t GetCell(int32_t X, int32_t Y) const {
        assert(Contains(X, Y));
        const uint8_t Cell = FCells[Y][X];
        return Cell == EmptyMarker ? EmptyCellValue : Cell;
    }
    // Stores the low 8 bits of Value, so -1 becomes the empty marker.
    void SetCell(int32_t X, int32_t Y, int32_t Value) {
        assert(Contains(X, Y));
        FCells[Y][X] = static_cast<uint8_t>(Value & 0xFF);
    }
    // Stores 1 for dark, 0 for light.
    void SetCell(int32_t X, int32_t Y, bool Value) {
        assert(Contains(X, Y));
        FCells[Y][X] = Value ? DarkModule : LightModule;
    }
    void Fill(uint8_t Value);
    // The storage itself, rows first: Cells()[y][x].
    const T2DByteArray& Cells() const { return FCells; }
    T2DByteArray& Cells() { return FCells; }

private:
    bool Contains(int32_t X, int32_t Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }

    T2DByteArray FCells;
    int32_t FWidth;
    int32_t FHeight;
};

}  // namespace kavrel
