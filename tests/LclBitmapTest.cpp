// Bitmaps and their canvas, in memory: no display needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lcl/Bitmap.h"
#include "picture/BmpWriter.h"
#include "picture/EFCreateError.h"

namespace {

namespace fs = std::filesystem;

// Draws into bitmaps in memory and reads the pixels back through their canvas, then saves one and
// compares the file byte for byte. Two colour orders meet here: TColor keeps red in its lowest
// byte, as these constants show, while the RGB rows and the BMP encoder keep it in the third. The
// drawing tests first give the target a known background, so that pixels touched by mistake show
// up. The saving tests share a fixture with a temporary folder.
constexpr lcl::TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

TEST(Bitmap, StartsEmptyAndResizesEitherSide) {
    lcl::TBitmap Bitmap;
    EXPECT_EQ(Bitmap.Width(), 0);
    EXPECT_EQ(Bitmap.Height(), 0);
    // The height is set while the width is still 0 and must be kept until the width follows.
    Bitmap.SetHeight(249);
    Bitmap.SetWidth(310);
    EXPECT_EQ(Bitmap.Canvas().Width(), 310);
    EXPECT_EQ(Bitmap.Canvas().Height(), 249);
    // A negative side counts as 0.
    Bitmap.SetSize(-1, 5);
    EXPECT_EQ(Bitmap.Width(), 0);
}

TEST(Canvas, SetsAndReadsPixelsAndIgnoresThoseOutside) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(2, 2);
    Bitmap.Canvas().SetPixel(1, 0, Red);
    Bitmap.Canvas().SetPixel(0, 1, Blue);
    // One step past the right edge: unchecked, such a write could spill into the start of the next
    // row, which must still read blue below.
    Bitmap.Canvas().SetPixel(2, 0, Green);
    Bitmap.Canvas().SetPixel(-1, 0, Green);
    EXPECT_EQ(Bitmap.Canvas().Pixel(0, 0), lcl::clBlack);
    EXPECT_EQ(Bitmap.Canvas().Pixel(1, 0), Red);
    EXPECT_EQ(Bitmap.Canvas().Pixel(0, 1), Blue);
    EXPECT_EQ(Bitmap.Canvas().Pixel(1, 1), lcl::clBlack);
}

TEST(Canvas, AllPixelsAsRGBRowsFromTheTopAndBack) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(3, 2);
    Bitmap.Canvas().SetPixel(2, 0, Red);
    Bitmap.Canvas().SetPixel(0, 1, Blue);
    // TColor is 0x00BBGGRR; the rows are 0x00RRGGBB.
    const std::vector<uint32_t> Rows = {0, 0, 0xFF0000, 0x0000FF, 0, 0};
    // Pixel (x, y) stands at y * 3 + x: red from (2, 0) at index 2, blue from (0, 1) at index 3.
    EXPECT_EQ(Bitmap.Canvas().RGBPixels(), Rows);

    lcl::TBitmap Copy;
    Copy.SetSize(3, 2);
    Copy.Canvas().SetRGBPixels(Rows);
    EXPECT_EQ(Copy.Canvas().Pixel(2, 0), Red);
    EXPECT_EQ(Copy.Canvas().Pixel(0, 1), Blue);
    Copy.Canvas().SetRGBPixels({0xFFFFFF});  // not 3 × 2: ignored
    // A list of the wrong length changes nothing, not even the first pixel.
    EXPECT_EQ(Copy.Canvas().RGBPixels(), Rows);
}

TEST(Canvas, StretchDrawEnlargesByNearestNeighbour) {
    // 3 × 1 source into 8 × 2: blocks of 2 or 3 whole pixels, no blended colours.
    lcl::TBitmap Source;
    Source.SetSize(3, 1);
    Source.Canvas().SetPixel(0, 0, Red);
    Source.Canvas().SetPixel(1, 0, Green);
    Source.Canvas().SetPixel(2, 0, Blue);
    lcl::TBitmap Target;
    Target.SetSize(10, 3);
    Target.Canvas().Brush().SetColor(lcl::clWhite);
    // A new bitmap is black, so white marks what the stretch leaves alone.
    Target.Canvas().FillRect(lcl::Rect(0, 0, 10, 3));
    // Right and bottom edges are exclusive: the box covers columns 1 to 8 and rows 0 and 1.
    Target.Canvas().StretchDraw(lcl::Rect(1, 0, 9, 2), Source);
    const lcl::TColor W = lcl::clWhite;
    // Column i of the box takes source column i * 3 / 8 rounded down: 0 to 2 are red, 3 to 5
    // green, 6 and 7 blue.
    const std::vector<lcl::TColor> Expected = {W, Red, Red, Red, Green, Green, Green, Blue, Blue, W};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(Target.Canvas().Pixel(x, y), Expected[x]) << x << "," << y;
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Target.Canvas().Pixel(x, 2), W);
}

TEST(Canvas, CopyRectCopiesPixelsOneToOne) {
    lcl::TBitmap Source;
    Source.SetSize(4, 3);
    // Red grows with x and green with y, so the twelve colours all differ and a shifted or swapped
    // pixel cannot pass unnoticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) Source.Canvas().SetPixel(x, y, lcl::TColor(x * 0x40 + y * 0x4000));
    lcl::TBitmap Copy;
    Copy.SetSize(4, 3);
    Copy.Canvas().CopyRect(lcl::Rect(0, 0, 4, 3), Source.Canvas(), lcl::Rect(0, 0, 4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Copy.Canvas().Pixel(x, y), Source.Canvas().Pixel(x, y));
}

TEST(Canvas, TextOutDrawsOnAnOpaqueBoxOfTheBrushColour) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(200, 40);  // black
    lcl::TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush().SetColor(lcl::clWhite);
    Canvas.Font().SetHeight(14);
    const int32_t Width = Canvas.TextWidth("Kavrel"), Height = Canvas.TextHeight("Kavrel");
    // Checked with ASSERT because an empty text box would leave the pixel loops below with nothing
    // to count.
    ASSERT_GT(Width, 20);
    ASSERT_GT(Height, 10);
    Canvas.TextOut(0, 0, "Kavrel");
    int White = 0, Dark = 0;
    // Pixels blended at the edges of the letters count as dark, since only pure white goes to the
    // box.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) (Canvas.Pixel(x, y) == lcl::clWhite ? White : Dark) += 1;
    EXPECT_GT(White, Width * Height / 2);  // the box
    EXPECT_GT(Dark, 20);                   // the letters
    // The first column and the first row beyond the measured size must stay black: the box is no
    // larger than TextWidth and TextHeight say.
    EXPECT_EQ(Canvas.Pixel(Width, 0), lcl::clBlack);
    EXPECT_EQ(Canvas.Pixel(0, Height), lcl::clBlack);
}

class BitmapSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        FFolder = fs::temp_directory_path() / ("kavrel-bitmap-" + std::to_string(::getpid()));
        fs::create_directories(FFolder);
    }
    // Runs after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(FFolder); }
    fs::path FFolder;
};

TEST_F(BitmapSaveTest, WritesItsPixelsAsA24BitBmp) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(3, 2);
    Bitmap.Canvas().SetPixel(0, 0, Red);
    Bitmap.Canvas().SetPixel(1, 0, Green);
    Bitmap.Canvas().SetPixel(2, 1, Blue);
    const auto File = FFolder / "three.BMP";
    Bitmap.SaveToFile(File);
    std::ifstream In(File, std::ios::binary);
    // The whole file is compared, so headers, row order and padding count as well: three pixels
    // take 9 bytes and are padded to 12.
    const std::vector<uint8_t> Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    // BmpWriter takes 0x00RRGGBB.
    EXPECT_EQ(Bytes, kavrel::picture::EncodeBmp24(3, 2, {0xFF0000, 0x00FF00, 0, 0, 0, 0x0000FF}));
}

TEST_F(BitmapSaveTest, AFileThatCannotBeCreatedRaisesTheFileError) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(1, 1);
    // The parent folder is never made, so creating the file must fail.
    const std::string File = (FFolder / "no-such-folder" / "x.BMP").string();
    try {
        Bitmap.SaveToFile(File);
        FAIL() << "no error";
    } catch (const kavrel::picture::EFCreateError& Error) {
        // The message joins the full path and the system's own text for a missing directory.
        EXPECT_EQ(std::string(Error.what()), "Unable to create file \"" + File + "\": No such file or directory");
    }
}

}  // namespace
