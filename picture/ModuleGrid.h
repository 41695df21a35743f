// A QR Code symbol as a picture sees it: a square of dark and light modules,
// quiet zone included, and the two colours to paint them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrel::picture {

// Side × Side modules, row-major, top row first; a non-zero cell is dark.
struct TModuleGrid {
    int32_t Side = 0;
    std::vector<uint8_t> Dark;

    bool IsDark(int32_t Row, int32_t Column) const { return Dark[size_t(Row) * size_t(Side) + size_t(Column)] != 0; }
};

// Colours as 0xRRGGBB.
struct TColours {
    uint32_t Dark = 0x000000;
    uint32_t Light = 0xFFFFFF;
};

}  // namespace kavrel::picture
