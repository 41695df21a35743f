#include "picture/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>
#include <string>

namespace kavrel::picture {

namespace {

enum class TPngKind { BlackOnWhite, Grey, Palette };

bool IsGrey(uint32_t Colour) {
    return (Colour >> 16 & 0xFF) == (Colour & 0xFF) && (Colour >> 8 & 0xFF) == (Colour & 0xFF);
}

TPngKind KindFor(const TColours& Colours) {
    if (Colours.Dark == 0x000000 && Colours.Light == 0xFFFFFF) return TPngKind::BlackOnWhite;
    if (IsGrey(Colours.Dark) && IsGrey(Colours.Light)) return TPngKind::Grey;
    return TPngKind::Palette;
}

// The picture's rows as libpng takes them, each row Stride bytes.
struct TPackedRows {
    int32_t Width = 0;
    size_t Stride = 0;
    std::vector<uint8_t> Bytes;
};

// One bit per pixel, leftmost pixel in the high bit; DarkBit is the bit a dark pixel gets.
TPackedRows PackOneBit(const TModuleGrid& Grid, int32_t Scale, bool DarkBit) {
    TPackedRows Rows;
    Rows.Width = Grid.Side * Scale;
    Rows.Stride = (size_t(Rows.Width) + 7) / 8;
    Rows.Bytes.assign(Rows.Stride * size_t(Rows.Width), 0);
    for (int32_t Row = 0; Row < Grid.Side; ++Row) {
        uint8_t* First = Rows.Bytes.data() + size_t(Row) * size_t(Scale) * Rows.Stride;
        for (int32_t Column = 0; Column < Grid.Side; ++Column) {
            if (Grid.IsDark(Row, Column) != DarkBit) continue;
            for (int32_t x = Column * Scale; x < (Column + 1) * Scale; ++x) First[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
        for (int32_t Copy = 1; Copy < Scale; ++Copy)
            std::copy(First, First + Rows.Stride, First + size_t(Copy) * Rows.Stride);
    }
    return Rows;
}

TPackedRows PackGrey(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours) {
    TPackedRows Rows;
    Rows.Width = Grid.Side * Scale;
    Rows.Stride = size_t(Rows.Width);
    Rows.Bytes.resize(Rows.Stride * Rows.Stride);
    for (int32_t Row = 0; Row < Grid.Side; ++Row) {
        uint8_t* First = Rows.Bytes.data() + size_t(Row) * size_t(Scale) * Rows.Stride;
        for (int32_t Column = 0; Column < Grid.Side; ++Column)
            std::fill_n(First + size_t(Column) * size_t(Scale), Scale,
                        uint8_t(Grid.IsDark(Row, Column) ? Colours.Dark : Colours.Light));
        for (int32_t Copy = 1; Copy < Scale; ++Copy)
            std::copy(First, First + Rows.Stride, First + size_t(Copy) * Rows.Stride);
    }
    return Rows;
}

void AppendToVector(png_structp Png, png_bytep Data, png_size_t Length) {
    auto* Out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
    Out->insert(Out->end(), Data, Data + Length);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor lives in this
// function's frame across setjmp, so the jump skips no clean-up.
bool WritePng(const TPackedRows& Rows, int BitDepth, int ColourType, const png_color* Palette,
              std::vector<uint8_t>* Out) {
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (Png == nullptr) return false;
    png_infop Info = png_create_info_struct(Png);
    if (Info == nullptr || setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_set_write_fn(Png, Out, AppendToVector, NoFlush);
    png_set_IHDR(Png, Info, png_uint_32(Rows.Width), png_uint_32(Rows.Width), BitDepth, ColourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (Palette != nullptr) png_set_PLTE(Png, Info, Palette, 2);
    // Rows of two values repeat exactly; filters only cost time on them. A symbol's rows
    // repeat within a few hundred bytes, so a small window and hash table compress as
    // well as the defaults, without clearing a quarter megabyte for every picture.
    png_set_filter(Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_mem_level(Png, 2);
    png_set_compression_window_bits(Png, 12);
    png_write_info(Png, Info);
    for (int32_t y = 0; y < Rows.Width; ++y) png_write_row(Png, Rows.Bytes.data() + size_t(y) * Rows.Stride);
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

png_color ToPng(uint32_t Colour) { return {png_byte(Colour >> 16), png_byte(Colour >> 8), png_byte(Colour)}; }

}  // namespace

std::vector<uint8_t> EncodeSymbolPng(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours) {
    std::vector<uint8_t> Out;
    bool Written = false;
    switch (KindFor(Colours)) {
        case TPngKind::BlackOnWhite:
            // Grey 0 is black and 1 is white, so dark modules keep their bits clear.
            Written = WritePng(PackOneBit(Grid, Scale, false), 1, PNG_COLOR_TYPE_GRAY, nullptr, &Out);
            break;
        case TPngKind::Grey:
            Written = WritePng(PackGrey(Grid, Scale, Colours), 8, PNG_COLOR_TYPE_GRAY, nullptr, &Out);
            break;
        case TPngKind::Palette: {
            // Index 0 light, 1 dark.
            const png_color Palette[2] = {ToPng(Colours.Light), ToPng(Colours.Dark)};
            Written = WritePng(PackOneBit(Grid, Scale, true), 1, PNG_COLOR_TYPE_PALETTE, Palette, &Out);
            break;
        }
    }
    if (!Written)
        throw std::runtime_error("libpng could not write a PNG of " + std::to_string(Grid.Side * Scale) + " x " +
                                 std::to_string(Grid.Side * Scale) + " pixels");
    return Out;
}

}  // namespace kavrel::picture
