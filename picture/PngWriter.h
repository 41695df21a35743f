// PNG files of a symbol, through libpng. Standard C++ and libpng only.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/ModuleGrid.h"

namespace kavrel::picture {

// The grid as a PNG of Scale × Scale pixels per module (Scale >= 1, Side >= 1):
// 1-bit grey for black on white, 8-bit grey for two other greys, and a
// two-colour palette (1 bit per pixel) otherwise. Not interlaced, no metadata.
// Throws std::runtime_error when libpng reports an error (out of memory).
std::vector<uint8_t> EncodeSymbolPng(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours);

}  // namespace kavrel::picture
