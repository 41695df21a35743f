// SVG files of a symbol. Standard C++ only.
#pragma once

#include <cstdint>
#include <string>

#include "picture/ModuleGrid.h"

namespace kavrel::picture {

// The grid as one SVG document: the viewBox counts modules (0 0 Side Side),
// width and height are Side × Scale pixels, a light rectangle under one path
// of the dark modules (a subpath per run of dark modules in a row), all with
// crisp edges so no renderer smooths the seams between modules.
std::string EncodeSymbolSvg(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours);

}  // namespace kavrel::picture
