/*
 * Builds the whole SVG document in memory as one string. The module grid is reduced to a single
 * path string, which goes over a light rectangle of the same size. Coordinates stay in whole
 * modules, and Scale only enters the pixel width and height.
 */
#include "picture/SvgWriter.h"

#include <cstdio>

namespace kavrel::picture {

namespace {

std::string HexColour(uint32_t Colour) {
    char Text[8];
    // Seven characters and the terminating zero fill Text exactly. The mask drops the top byte,
    // which could otherwise give eight digits; 0xFF becomes "#0000ff".
    std::snprintf(Text, sizeof Text, "#%06x", unsigned(Colour & 0xFFFFFF));
    return Text;
}

// "M<x>,<y>h<n>v1h-<n>z" for every run of dark modules, rows top to bottom.
std::string DarkPath(const TModuleGrid& Grid) {
    std::string Path;
    for (int32_t Row = 0; Row < Grid.Side; ++Row)
        for (int32_t Column = 0; Column < Grid.Side;) {
            if (!Grid.IsDark(Row, Column)) {
                ++Column;
                continue;
            }
            // Column moves on inside the loop body, past one light module or a whole dark run, so
            // no module is visited twice.
            const int32_t Start = Column;
            while (Column < Grid.Side && Grid.IsDark(Row, Column)) ++Column;
            const std::string Run = std::to_string(Column - Start);
            // Appended piece by piece: no temporaries, and none of GCC 12's false
            // -Wrestrict reports on chains of operator+ at -O2.
            Path.append("M").append(std::to_string(Start)).append(",").append(std::to_string(Row));
            // A run over columns 2 to 4 of row 5 gives "M2,5h3v1h-3z": three right, one down,
            // three back, close.
            Path.append("h").append(Run).append("v1h-").append(Run).append("z");
        }
    return Path;
}

}  // namespace

std::string EncodeSymbolSvg(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours) {
    const std::string Side = std::to_string(Grid.Side);
    // Widened before the multiplication, so a large Scale cannot overflow 32 bits.
    const std::string Pixels = std::to_string(int64_t(Grid.Side) * Scale);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Pixels + "\" height=\"" + Pixels + "\" viewBox=\"0 0 " + Side + " " + Side +
           "\" shape-rendering=\"crispEdges\">\n"
           "<rect width=\"" +
           Side + "\" height=\"" + Side + "\" fill=\"" + HexColour(Colours.Light) +
           "\"/>\n"
           "<path fill=\"" +
           HexColour(Colours.Dark) + "\" d=\"" + DarkPath(Grid) +
           "\"/>\n"
           "</svg>\n";
}

}  // namespace kavrel::picture
