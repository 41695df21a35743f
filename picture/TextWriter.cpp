/*
 * Draws the grid as lines of characters, either one module per character or two stacked modules
 * per glyph. Both forms walk the rows top to bottom and only read the grid.
 */
#include "picture/TextWriter.h"

namespace kavrel::picture {

std::string EncodeSymbolText(const TModuleGrid& Grid) {
    std::string Text;
    // Exact size, newlines included: side 21 takes 21 × 22 = 462 bytes.
    Text.reserve(size_t(Grid.Side) * size_t(Grid.Side + 1));
    for (int32_t Row = 0; Row < Grid.Side; ++Row) {
        for (int32_t Column = 0; Column < Grid.Side; ++Column) Text += Grid.IsDark(Row, Column) ? '#' : ' ';
        Text += '\n';
    }
    return Text;
}

std::string EncodeSymbolHalfBlocks(const TModuleGrid& Grid, bool Colour) {
    // ESC [30;107m: black letters on bright white; ESC [0m puts the terminal's colours back.
    static constexpr const char* BlackOnWhite = "\x1b[30;107m";
    static constexpr const char* Reset = "\x1b[0m";
    static constexpr const char* Glyphs[4] = {" ", "\u2580", "\u2584", "\u2588"};
    std::string Text;
    for (int32_t Row = 0; Row < Grid.Side; Row += 2) {
        if (Colour) Text += BlackOnWhite;
        for (int32_t Column = 0; Column < Grid.Side; ++Column) {
            const bool Upper = Grid.IsDark(Row, Column);
            // With side 21 the last pair starts at row 20; the bounds test comes first, so row 21
            // is not read.
            const bool Lower = Row + 1 < Grid.Side && Grid.IsDark(Row + 1, Column);
            // Bit 0 is the upper module and bit 1 the lower, so only the lower one dark gives
            // index 2, U+2584.
            Text += Glyphs[(Upper ? 1 : 0) | (Lower ? 2 : 0)];
        }
        // Reset comes before the newline, so the white ground does not run on past the symbol.
        if (Colour) Text += Reset;
        Text += '\n';
    }
    return Text;
}

}  // namespace kavrel::picture
