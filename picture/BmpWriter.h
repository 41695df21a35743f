// Uncompressed 24-bit Windows BMP files. Standard C++ only.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/ModuleGrid.h"

namespace kavrel::picture {

// Returns the whole file: the 14-byte file header ("BM"), the 40-byte info
// header (1 plane, 24 bits, no compression, 100 pixels per metre both ways,
// no palette), then the rows bottom-up, 3 bytes per pixel in blue, green, red
// order, each row padded with zero bytes to a multiple of 4.
// Pixels is row-major, top row first, each 0x00RRGGBB (the top byte is ignored).
// Throws std::invalid_argument when Width or Height is below 1 or Pixels does
// not hold Width × Height values, and std::length_error when the file would
// not fit the header's 32-bit size field.
std::vector<uint8_t> EncodeBmp24(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels);

// The grid as a 24-bit BMP of Scale × Scale pixels per module (Scale >= 1, Side >= 1).
// Throws std::length_error when the file would exceed 4 GiB.
std::vector<uint8_t> EncodeSymbolBmp(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours);

}  // namespace kavrel::picture
