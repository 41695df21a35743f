// Arbitrary sizes (zero, negative, huge) and pixels through the BMP writer.
// Every call must either throw the documented error or return a file that a
// plain reader below finds correct to the last byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "picture/BmpWriter.h"

namespace {

constexpr uint64_t HeadersSize = 14 + 40;
// This is 262144 pixels. The medium range ends at 400 x 400 = 160000, so only raw sizes can exceed
// it.
constexpr uint64_t LargestPixelCount = uint64_t(1) << 18;  // larger pictures only test the size checks

// Aborts instead of throwing: libFuzzer reports the crash, and the catch blocks below cannot
// swallow a failed check.
void Require(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "BMP check failed: %s\n", What);
        std::abort();
    }
}

uint32_t U32At(const std::vector<uint8_t>& File, size_t Offset) {
    return uint32_t(File[Offset]) | uint32_t(File[Offset + 1]) << 8 | uint32_t(File[Offset + 2]) << 16 |
           uint32_t(File[Offset + 3]) << 24;
}

uint16_t U16At(const std::vector<uint8_t>& File, size_t Offset) {
    return static_cast<uint16_t>(File[Offset] | File[Offset + 1] << 8);
}

// In 64 bits, because the widest row, 2147483647 pixels, takes 6442450944 bytes. Width 5 gives 16.
// Width must be positive, as a negative one would wrap to a huge value.
uint64_t RowSizeOf(int32_t Width) { return (uint64_t(Width) * 3 + 3) / 4 * 4; }

// Which of the documented refusals apply; the header does not rank them.
struct TFaults {
    bool BadSide;
    bool TooLarge;
    bool WrongPixelCount;
};

TFaults FaultsOf(int32_t Width, int32_t Height, size_t PixelCount) {
    // With a side below 1 the sizes have no meaning, so BadSide stands alone and only
    // invalid_argument is accepted.
    if (Width < 1 || Height < 1) return {true, false, false};
    // Both faults can hold at once, and then either exception is accepted. The size is 54 plus a
    // multiple of 4, so the largest file that passes has 4294967294 bytes.
    return {false, HeadersSize + RowSizeOf(Width) * uint64_t(Height) > std::numeric_limits<uint32_t>::max(),
            PixelCount != uint64_t(Width) * uint64_t(Height)};
}

void CheckHeaders(const std::vector<uint8_t>& File, int32_t Width, int32_t Height) {
    const uint64_t ImageSize = RowSizeOf(Width) * uint64_t(Height);
    // Comes first because the reads below need the 54 header bytes and CheckPixels needs complete
    // rows. A 5 x 2 picture takes 54 + 2 * 16 = 86 bytes.
    Require(File.size() == HeadersSize + ImageSize, "file size is 54 + padded rows x height");
    Require(File[0] == 'B' && File[1] == 'M', "signature BM");
    Require(U32At(File, 2) == File.size(), "file size field");
    Require(U32At(File, 6) == 0, "reserved fields are zero");
    Require(U32At(File, 10) == HeadersSize, "pixel data follows the two headers");
    Require(U32At(File, 14) == 40, "info header size");
    Require(static_cast<int32_t>(U32At(File, 18)) == Width, "width field");
    Require(static_cast<int32_t>(U32At(File, 22)) == Height, "positive height: bottom-up rows");
    Require(U16At(File, 26) == 1 && U16At(File, 28) == 24, "one plane, 24 bits");
    Require(U32At(File, 30) == 0, "no compression");
    Require(U32At(File, 34) == ImageSize, "image size field");
    Require(U32At(File, 38) == 100 && U32At(File, 42) == 100, "100 pixels per metre");
    Require(U32At(File, 46) == 0 && U32At(File, 50) == 0, "no palette");
}

void CheckPixels(const std::vector<uint8_t>& File, int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    const uint64_t RowSize = RowSizeOf(Width);
    for (int32_t Y = 0; Y < Height; ++Y) {
        // With height 2 and rows of 16 bytes, Y = 0 starts at byte 70 and Y = 1 at 54.
        const uint64_t Row = HeadersSize + uint64_t(Height - 1 - Y) * RowSize;
        for (int32_t X = 0; X < Width; ++X) {
            const uint32_t Pixel = Pixels[uint64_t(Y) * uint64_t(Width) + uint64_t(X)];
            const uint64_t At = Row + 3 * uint64_t(X);
            // Bits 24 to 31 of a pixel may hold anything; the file has no place for them, so they
            // are not compared.
            Require(File[At] == (Pixel & 0xFF) && File[At + 1] == (Pixel >> 8 & 0xFF) &&
                        File[At + 2] == (Pixel >> 16 & 0xFF),
                    "pixel stored blue, green, red");
        }
        // Width 5 leaves one padding byte, at 15; a width divisible by 4 leaves none.
        for (uint64_t Pad = 3 * uint64_t(Width); Pad < RowSize; ++Pad)
            Require(File[Row + Pad] == 0, "row padding is zero");
    }
}

enum class TSideRange { Small, Medium, Raw };

// Small sizes most of the time, so that many real pictures get written (every
// row padding occurs below 4); now and then medium ones; raw 32-bit sizes for
// the size checks.
TSideRange SideRangeOf(uint8_t Shape) {
    // Of the 16 values, one gives Raw, one Medium and 14 Small.
    switch (Shape & 0x0F) {
        case 0: return TSideRange::Raw;
        case 1: return TSideRange::Medium;
        default: return TSideRange::Small;
    }
}

int32_t ConsumeSide(FuzzedDataProvider& Input, TSideRange Range) {
    switch (Range) {
        case TSideRange::Small: return Input.ConsumeIntegralInRange<int32_t>(-2, 33);
        case TSideRange::Medium: return Input.ConsumeIntegralInRange<int32_t>(-2, 400);
        case TSideRange::Raw: break;
    }
    return Input.ConsumeIntegral<int32_t>();
}

// Uses up the input that is left, so the sides must be drawn before. Its values are repeated to
// fill the picture, which lets a short input still give a complete one.
std::vector<uint32_t> ConsumePixels(FuzzedDataProvider& Input, int32_t Width, int32_t Height, int32_t Surplus) {
    std::vector<uint32_t> Given;
    while (Input.remaining_bytes() >= sizeof(uint32_t)) Given.push_back(Input.ConsumeIntegral<uint32_t>());
    const uint64_t Wanted = Width > 0 && Height > 0 ? uint64_t(Width) * uint64_t(Height) : 0;
    // Raw sides can ask for about 2^62 pixels, too many to allocate, so the given values go back
    // in whatever number they came.
    if (Wanted > LargestPixelCount) return Given;
    // Surplus makes the count wrong on purpose. A 1 x 1 picture with -2 gives -1, which becomes an
    // empty vector.
    const int64_t Count = static_cast<int64_t>(Wanted) + Surplus;
    std::vector<uint32_t> Pixels(static_cast<size_t>(Count < 0 ? 0 : Count));
    for (size_t I = 0; I < Pixels.size(); ++I)
        Pixels[I] = Given.empty() ? static_cast<uint32_t>(I * 0x9E3779B9u) : Given[I % Given.size()];
    return Pixels;
}

}  // namespace

// Draws a shape byte, an optional surplus, the two sides and then the pixels; another order would
// give saved corpus inputs a new meaning. The faults are worked out before the writer is called,
// and its outcome must agree with them. Exceptions of other kinds escape, and libFuzzer reports
// them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const uint8_t Shape = Input.ConsumeIntegral<uint8_t>();
    const TSideRange Range = SideRangeOf(Shape);
    const int32_t Surplus = (Shape & 0x10) != 0 ? Input.ConsumeIntegralInRange<int32_t>(-2, 2) : 0;
    const int32_t Width = ConsumeSide(Input, Range);
    const int32_t Height = ConsumeSide(Input, Range);
    const std::vector<uint32_t> Pixels = ConsumePixels(Input, Width, Height, Surplus);

    const TFaults Faults = FaultsOf(Width, Height, Pixels.size());
    try {
        const std::vector<uint8_t> File = kavrel::picture::EncodeBmp24(Width, Height, Pixels);
        Require(!Faults.BadSide && !Faults.TooLarge && !Faults.WrongPixelCount, "an impossible picture is refused");
        CheckHeaders(File, Width, Height);
        CheckPixels(File, Width, Height, Pixels);
    } catch (const std::length_error&) {
        Require(Faults.TooLarge, "length_error only for files beyond 4 GiB");
    } catch (const std::invalid_argument&) {
        Require(Faults.BadSide || Faults.WrongPixelCount, "invalid_argument only for bad sizes or pixel counts");
    }
    return 0;
}
