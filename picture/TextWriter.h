// A symbol as plain text and as UTF-8 half blocks for a terminal. Standard C++ only.
#pragma once

#include <string>

#include "picture/ModuleGrid.h"

namespace kavrel::picture {

// One line per module row, "#" for dark and a space for light, each line ended by "\n".
std::string EncodeSymbolText(const TModuleGrid& Grid);

// Two module rows per line: U+2580 (upper half) where only the upper module is
// dark, U+2584 (lower half) where only the lower one is, U+2588 (full block)
// where both are and a space where neither is; an odd last row pairs with a
// light one. The blocks are the dark modules, so the glyphs must be drawn dark
// on a light ground. With Colour, each line is wrapped in the terminal escape
// for black on bright white and reset at its end, so a terminal with a dark
// theme shows the symbol the right way round too. Lines end with "\n".
std::string EncodeSymbolHalfBlocks(const TModuleGrid& Grid, bool Colour);

}  // namespace kavrel::picture
