#include "picture/BmpWriter.h"

#include <limits>
#include <stdexcept>

namespace kavrel::picture {

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr int32_t PixelsPerMetre = 100;

void PutU16(std::vector<uint8_t>& Out, uint16_t Value) {
    Out.push_back(static_cast<uint8_t>(Value));
    Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void PutU32(std::vector<uint8_t>& Out, uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(Value >> Shift));
}

void PutI32(std::vector<uint8_t>& Out, int32_t Value) { PutU32(Out, static_cast<uint32_t>(Value)); }

uint64_t RowSizeOf(int32_t Width) { return (uint64_t(Width) * 3 + 3) / 4 * 4; }

// The size of the file of a Width × Height picture; throws for sizes the
// format cannot hold.
uint64_t CheckedFileSize(int32_t Width, int32_t Height) {
    if (Width < 1 || Height < 1)
        throw std::invalid_argument("BMP size " + std::to_string(Width) + " x " + std::to_string(Height) +
                                    " is not positive");
    const uint64_t FileSize = FileHeaderSize + InfoHeaderSize + RowSizeOf(Width) * uint64_t(Height);
    if (FileSize > std::numeric_limits<uint32_t>::max())
        throw std::length_error("BMP of " + std::to_string(Width) + " x " + std::to_string(Height) +
                                " would exceed 4 GiB");
    return FileSize;
}

// The two headers of a Width × Height picture, with room reserved for its rows.
// Callers check the size first, so that a refused call reserves nothing.
std::vector<uint8_t> Headers(int32_t Width, int32_t Height) {
    const uint64_t RowSize = RowSizeOf(Width);
    const uint64_t FileSize = CheckedFileSize(Width, Height);
    std::vector<uint8_t> Out;
    Out.reserve(FileSize);
    Out.push_back('B');
    Out.push_back('M');
    PutU32(Out, static_cast<uint32_t>(FileSize));
    PutU32(Out, 0);  // two reserved 16-bit fields
    PutU32(Out, FileHeaderSize + InfoHeaderSize);

    PutU32(Out, InfoHeaderSize);
    PutI32(Out, Width);
    PutI32(Out, Height);  // positive: rows are stored bottom-up
    PutU16(Out, 1);
    PutU16(Out, 24);
    PutU32(Out, 0);  // BI_RGB
    PutU32(Out, static_cast<uint32_t>(RowSize * uint64_t(Height)));
    PutI32(Out, PixelsPerMetre);
    PutI32(Out, PixelsPerMetre);
    PutU32(Out, 0);  // colours used
    PutU32(Out, 0);  // important colours
    return Out;
}

void PutPixel(std::vector<uint8_t>& Out, uint32_t Pixel) {
    Out.push_back(static_cast<uint8_t>(Pixel));
    Out.push_back(static_cast<uint8_t>(Pixel >> 8));
    Out.push_back(static_cast<uint8_t>(Pixel >> 16));
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    CheckedFileSize(Width, Height);
    const uint64_t PixelCount = uint64_t(Width) * uint64_t(Height);
    if (Pixels.size() != PixelCount)
        throw std::invalid_argument("BMP of " + std::to_string(Width) + " x " + std::to_string(Height) + " needs " +
                                    std::to_string(PixelCount) + " pixels, got " + std::to_string(Pixels.size()));
    std::vector<uint8_t> Out = Headers(Width, Height);
    const size_t Padding = RowSizeOf(Width) - uint64_t(Width) * 3;
    for (int32_t y = Height - 1; y >= 0; --y) {
        const uint32_t* Row = Pixels.data() + size_t(y) * size_t(Width);
        for (int32_t x = 0; x < Width; ++x) PutPixel(Out, Row[x]);
        Out.insert(Out.end(), Padding, 0);
    }
    return Out;
}

// Straight from the modules: a pixel array first would take four bytes per pixel
// more, gigabytes for the largest symbols at the largest scale.
std::vector<uint8_t> EncodeSymbolBmp(const TModuleGrid& Grid, int32_t Scale, const TColours& Colours) {
    const int32_t Width = Grid.Side * Scale;
    std::vector<uint8_t> Out = Headers(Width, Width);
    const size_t Padding = RowSizeOf(Width) - uint64_t(Width) * 3;
    std::vector<uint8_t> Line;
    for (int32_t Row = Grid.Side - 1; Row >= 0; --Row) {
        Line.clear();
        for (int32_t Column = 0; Column < Grid.Side; ++Column)
            for (int32_t Copy = 0; Copy < Scale; ++Copy)
                PutPixel(Line, Grid.IsDark(Row, Column) ? Colours.Dark : Colours.Light);
        Line.insert(Line.end(), Padding, 0);
        for (int32_t Copy = 0; Copy < Scale; ++Copy) Out.insert(Out.end(), Line.begin(), Line.end());
    }
    return Out;
}

}  // namespace kavrel::picture
