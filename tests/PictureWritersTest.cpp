// PNG, SVG and text pictures of a small module grid, each read back by a
// plain reader here and compared pixel for pixel, module for module, with
// the grid. (Real QR readers check whole symbols in the command-line tests.)
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "picture/BmpWriter.h"
#include "picture/PngWriter.h"
#include "picture/SvgWriter.h"
#include "picture/TextWriter.h"

namespace {

using kavrel::picture::TColours;
using kavrel::picture::TModuleGrid;

// Rows of "#" (dark) and "." (light).
TModuleGrid GridOf(const std::vector<std::string>& Rows) {
    // Cells are stored row by row. Side is the number of rows, so the strings must be just as long
    // for the grid to be square.
    TModuleGrid Grid;
    Grid.Side = int32_t(Rows.size());
    for (const auto& Row : Rows)
        for (const char Cell : Row) Grid.Dark.push_back(Cell == '#');
    return Grid;
}

// The sample differs from its own transpose, so swapped rows and columns are noticed, and its odd
// side leaves a last row without a partner for the half-block writer.
const TModuleGrid Sample = GridOf({
    "##...",
    "#.#.#",
    "....#",
    "#####",
    ".#...",
});

struct TDecodedPng {
    uint32_t Width = 0, Height = 0;
    int BitDepth = 0, ColourType = 0;
    std::vector<uint32_t> Pixels;  // 0xRRGGBB, row-major
};

// A read position in bytes owned by the caller, which must outlive the decoding.
struct TReadState {
    const std::vector<uint8_t>* Bytes;
    size_t Offset;
};

void ReadFromVector(png_structp Png, png_bytep Data, png_size_t Length) {
    auto* State = static_cast<TReadState*>(png_get_io_ptr(Png));
    // The check comes before the copy. png_error does not return but jumps back to the setjmp in
    // DecodePng.
    if (State->Offset + Length > State->Bytes->size()) png_error(Png, "read past the end");
    std::memcpy(Data, State->Bytes->data() + State->Offset, Length);
    State->Offset += Length;
}

// libpng expands every kind to 8-bit RGB here, so all three kinds compare alike.
bool DecodePng(const std::vector<uint8_t>& Bytes, TDecodedPng* Out) {
    TReadState State{&Bytes, 0};
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    // setjmp gives 0 at first; an error inside libpng returns here with another value, and the
    // structures are freed before reporting failure.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        return false;
    }
    png_set_read_fn(Png, &State, ReadFromVector);
    png_read_info(Png, Info);
    Out->Width = png_get_image_width(Png, Info);
    Out->Height = png_get_image_height(Png, Info);
    // Depth and colour type are taken before the conversions are applied, since they have to
    // describe the file and not the expanded rows.
    Out->BitDepth = png_get_bit_depth(Png, Info);
    Out->ColourType = png_get_color_type(Png, Info);
    png_set_expand(Png);
    png_set_gray_to_rgb(Png);
    // Makes the row size follow the conversions: five pixels then need 15 bytes, where a 1-bit row
    // needs one.
    png_read_update_info(Png, Info);
    std::vector<uint8_t> Row(png_get_rowbytes(Png, Info));
    for (uint32_t y = 0; y < Out->Height; ++y) {
        png_read_row(Png, Row.data(), nullptr);
        for (uint32_t x = 0; x < Out->Width; ++x)
            Out->Pixels.push_back(uint32_t(Row[3 * x]) << 16 | uint32_t(Row[3 * x + 1]) << 8 | Row[3 * x + 2]);
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    return true;
}

TEST(EncodeSymbolPng, EveryPixelHasItsModulesColourInEachKindOfFile) {
    struct TCase {
        TColours Colours;
        int BitDepth, ColourType;
        const char* Note;
    };
    // The colours decide the kind: black and white fit 1-bit grey, other pairs with equal channels
    // need 8-bit grey, and anything else gets a palette.
    const TCase Cases[] = {
        {{0x000000, 0xFFFFFF}, 1, PNG_COLOR_TYPE_GRAY, "black on white: 1-bit grey"},
        {{0x202020, 0xE0E0E0}, 8, PNG_COLOR_TYPE_GRAY, "two greys: 8-bit grey"},
        {{0x003366, 0xFFEECC}, 1, PNG_COLOR_TYPE_PALETTE, "colours: two-entry palette"},
    };
    for (const auto& c : Cases)
        for (const int32_t Scale : {1, 3, 8}) {
            SCOPED_TRACE(std::string(c.Note) + ", scale " + std::to_string(Scale));
            TDecodedPng Png;
            ASSERT_TRUE(DecodePng(kavrel::picture::EncodeSymbolPng(Sample, Scale, c.Colours), &Png));
            EXPECT_EQ(Png.BitDepth, c.BitDepth);
            EXPECT_EQ(Png.ColourType, c.ColourType);
            // The loops below rely on these sizes, so a wrong one stops the test.
            ASSERT_EQ(Png.Width, uint32_t(5 * Scale));
            ASSERT_EQ(Png.Height, uint32_t(5 * Scale));
            // Integer division maps a pixel to its module: at scale 3, pixel x = 7, y = 4 is row
            // 1, column 2 of the sample, which is dark. IsDark takes the row first.
            for (uint32_t y = 0; y < Png.Height; ++y)
                for (uint32_t x = 0; x < Png.Width; ++x)
                    ASSERT_EQ(Png.Pixels[y * Png.Width + x],
                              Sample.IsDark(int32_t(y) / Scale, int32_t(x) / Scale) ? c.Colours.Dark : c.Colours.Light)
                        << "pixel " << x << "," << y;
        }
}

TEST(EncodeSymbolBmp, EqualsTheBmpOfTheScaledPixels) {
    std::vector<uint32_t> Pixels;
    // The expected picture is built by hand at scale 2, so five modules become ten pixels, listed
    // from the top row down.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) Pixels.push_back(Sample.IsDark(y / 2, x / 2) ? 0x112233 : 0xCCDDEE);
    EXPECT_EQ(kavrel::picture::EncodeSymbolBmp(Sample, 2, {0x112233, 0xCCDDEE}),
              kavrel::picture::EncodeBmp24(10, 10, Pixels));
}

TEST(EncodeSymbolSvg, OnePathOfTheDarkRunsOverALightSquareInModuleUnits) {
    // Scale 4 affects only the outer size, 5 × 4 = 20; the drawing inside stays in units of one
    // module.
    const std::string Svg = kavrel::picture::EncodeSymbolSvg(Sample, 4, {0x000000, 0xFFFFFF});
    EXPECT_NE(Svg.find("width=\"20\" height=\"20\" viewBox=\"0 0 5 5\" shape-rendering=\"crispEdges\""),
              std::string::npos);
    EXPECT_NE(Svg.find("<rect width=\"5\" height=\"5\" fill=\"#ffffff\"/>"), std::string::npos);
    std::smatch Path;
    ASSERT_TRUE(std::regex_search(Svg, Path, std::regex("<path fill=\"#000000\" d=\"([^\"]*)\"/>")));
    // Paint the runs back into a grid: it must be the grid.
    std::vector<std::string> Painted(5, ".....");
    const std::string d = Path[1];
    // A run is a rectangle one module high: the two dark cells opening row 0 are M0,0h2v1h-2z.
    const std::regex Run("M(\\d+),(\\d+)h(\\d+)v1h-(\\d+)z");
    size_t Covered = 0;
    for (auto It = std::sregex_iterator(d.begin(), d.end(), Run); It != std::sregex_iterator(); ++It) {
        const int x = std::stoi((*It)[1]), y = std::stoi((*It)[2]), n = std::stoi((*It)[3]);
        // The way back must be as long as the way out, or the shape would not be a rectangle.
        EXPECT_EQ(n, std::stoi((*It)[4]));
        for (int i = 0; i < n; ++i) Painted[y][x + i] = '#';
        // The iterator skips over text that does not match, so the matched lengths are added up
        // and compared with the whole path.
        Covered += It->length();
    }
    EXPECT_EQ(Covered, d.size()) << "the path holds only runs";
    EXPECT_EQ(Painted, (std::vector<std::string>{"##...", "#.#.#", "....#", "#####", ".#..."}));
    EXPECT_EQ(std::count(Svg.begin(), Svg.end(), '<'), 5) << "declaration, svg, rect, path, end of svg";
}

TEST(EncodeSymbolText, HashesForDarkSpacesForLight) {
    // Light modules at the end of a row are kept as spaces, so all lines are equally wide.
    EXPECT_EQ(kavrel::picture::EncodeSymbolText(Sample), "##   \n# # #\n    #\n#####\n #   \n");
}

TEST(EncodeSymbolHalfBlocks, TwoRowsPerLineAndTheOddLastRowOverLight) {
    // Column by column, rows 0 and 1 are dark-dark, dark-light, light-dark, light-light and
    // light-dark: a full block, an upper half, a lower half, a space and a lower half.
    EXPECT_EQ(kavrel::picture::EncodeSymbolHalfBlocks(Sample, false),
              "\u2588\u2580\u2584 \u2584\n"
              "\u2584\u2584\u2584\u2584\u2588\n"
              " \u2580   \n");
    // With true, a line is set in black on bright white and reset before the newline, so the
    // colours do not run on into the next line.
    EXPECT_EQ(kavrel::picture::EncodeSymbolHalfBlocks(GridOf({"#"}), true), "\x1b[30;107m\u2580\x1b[0m\n");
}

}  // namespace
