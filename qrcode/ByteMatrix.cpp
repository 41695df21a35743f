/*
 * Sets up the cell storage of a module matrix and overwrites it in one pass.
 */
#include "qrcode/ByteMatrix.h"

#include <algorithm>

namespace kavrel {

// Negative sizes become 0 before the cast, which would otherwise make them huge.
TByteMatrix::TByteMatrix(int32_t Width, int32_t Height)
    : FCells(static_cast<size_t>(std::max(Height, 0)), static_cast<size_t>(std::max(Width, 0)), 0),
      FWidth(Width),
      FHeight(Height) {}

void TByteMatrix::Fill(uint8_t Value) {
    const std::span<uint8_t> Bytes = FCells.Bytes();
    std::fill(Bytes.begin(), Bytes.end(), Value);
}

}  // namespace kavrel
