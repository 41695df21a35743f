// The window's drawing rules: how the preview is painted and how a symbol
// becomes the module bitmap. Painted on bitmaps, without a display.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Preview.h"

namespace {

// A checkerboard of Side × Side pixels, dark at (0, 0): every module edge is visible.
lcl::TBitmap Checkerboard(int32_t Side) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(Side, Side);
    for (int32_t y = 0; y < Side; ++y)
        for (int32_t x = 0; x < Side; ++x) Bitmap.Canvas().SetPixel(x, y, (x + y) % 2 ? lcl::clWhite : lcl::clBlack);
    return Bitmap;
}

// Lengths of the runs of equal colour along row Y (or down column X) within Length pixels.
std::vector<int> Runs(const lcl::TCanvas& Canvas, int Length, bool AlongRow, int At) {
    std::vector<int> Result;
    lcl::TColor Previous = 0x1000000;
    for (int i = 0; i < Length; ++i) {
        const lcl::TColor Color = AlongRow ? Canvas.Pixel(i, At) : Canvas.Pixel(At, i);
        if (Color != Previous) Result.push_back(0);
        ++Result.back();
        Previous = Color;
    }
    return Result;
}

TEST(PaintQRCodePreview, ScalesTheBitmapToTheSmallerSideByNearestNeighbour) {
    struct Case {
        int32_t Width, Height;
        int32_t Drawn;  // side of the drawn square
    };
    const Case Cases[] = {
        {310, 249, 249},  // the designed preview: the height decides
        {214, 248, 214},  // the smallest window: the width decides
        {310, 248, 247},  // 248 / 29 * 29 is just below 248 and truncates
        {249, 249, 249},  // a square preview
        {400, 58, 58},    // exactly two pixels per module
    };
    const lcl::TBitmap Symbol = Checkerboard(29);
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        lcl::TBitmap Preview;
        Preview.SetSize(c.Width, c.Height);
        PaintQRCodePreview(Preview.Canvas(), c.Width, c.Height, &Symbol, "");
        const lcl::TCanvas& Canvas = Preview.Canvas();
        for (const bool AlongRow : {true, false}) {
            const auto Blocks = Runs(Canvas, c.Drawn, AlongRow, c.Drawn / 2);
            ASSERT_EQ(Blocks.size(), 29u);
            const auto [Smallest, Largest] = std::minmax_element(Blocks.begin(), Blocks.end());
            EXPECT_LE(*Largest - *Smallest, 1);
        }
        EXPECT_EQ(Canvas.Pixel(0, 0), lcl::clBlack);
        EXPECT_EQ(Canvas.Pixel(c.Drawn - 1, c.Drawn - 1), lcl::clBlack);  // the last module, (28, 28)
        for (int32_t i = 0; i < std::max(c.Width, c.Height); ++i) {
            // Sample the strip beside (or below) the square along a diagonal.
            if (c.Drawn < c.Width) {
                EXPECT_EQ(Canvas.Pixel(c.Drawn + i % (c.Width - c.Drawn), i % c.Height), lcl::clWhite);
            }
            if (c.Drawn < c.Height) {
                EXPECT_EQ(Canvas.Pixel(i % c.Width, c.Drawn + i % (c.Height - c.Drawn)), lcl::clWhite);
            }
        }
    }
}

TEST(PaintQRCodePreview, WithoutASymbolThePreviewIsWhite) {
    const lcl::TBitmap Empty;
    for (const lcl::TBitmap* Symbol : {&Empty, static_cast<const lcl::TBitmap*>(nullptr)}) {
        lcl::TBitmap Preview;
        Preview.SetSize(31, 17);
        PaintQRCodePreview(Preview.Canvas(), 31, 17, Symbol, "");
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 31; ++x) ASSERT_EQ(Preview.Canvas().Pixel(x, y), lcl::clWhite) << x << "," << y;
    }
}

class PreviewCommentTest : public ::testing::Test {
protected:
    // An all-dark symbol, so that anything white was painted by the comment.
    void SetUp() override {
        FSymbol.SetSize(29, 29);
        FPreview.SetSize(310, 249);
    }
    int WhiteInRows(int Top, int Bottom, int Width) {
        int White = 0;
        for (int y = Top; y < Bottom; ++y)
            for (int x = 0; x < Width; ++x) White += FPreview.Canvas().Pixel(x, y) == lcl::clWhite;
        return White;
    }
    lcl::TBitmap FSymbol;
    lcl::TBitmap FPreview;
};

TEST_F(PreviewCommentTest, CommentHidesTheSymbolBehindItsWhiteBox) {
    PaintQRCodePreview(FPreview.Canvas(), 310, 249, &FSymbol, "Kavrel");
    lcl::TCanvas& Canvas = FPreview.Canvas();
    const int32_t Width = Canvas.TextWidth("Kavrel"), Height = Canvas.TextHeight("Kavrel");
    EXPECT_GT(WhiteInRows(0, Height, Width), Width * Height / 2);
    EXPECT_LT(WhiteInRows(0, Height, Width), Width * Height);  // the letters are drawn in it
    EXPECT_EQ(Canvas.Pixel(Width, Height / 2), lcl::clBlack);
    EXPECT_EQ(Canvas.Pixel(Width / 2, Height), lcl::clBlack);
}

TEST_F(PreviewCommentTest, EmptyCommentDrawsNoBox) {
    PaintQRCodePreview(FPreview.Canvas(), 310, 249, &FSymbol, "");
    EXPECT_EQ(WhiteInRows(0, 249, 249), 0);
}

TEST_F(PreviewCommentTest, WideCommentIsCutAtTheRightEdgeNotWrapped) {
    const std::string Comment(200, 'W');
    PaintQRCodePreview(FPreview.Canvas(), 310, 249, &FSymbol, Comment);
    const int32_t Height = FPreview.Canvas().TextHeight(Comment);
    ASSERT_GT(FPreview.Canvas().TextWidth(Comment), 310);
    EXPECT_EQ(FPreview.Canvas().Pixel(309, 1), lcl::clWhite);
    EXPECT_EQ(WhiteInRows(Height, 249, 249), 0);
}

TEST(CopySymbolToBitmap, OnePixelPerModuleWithTheQuietZoneWhite) {
    kavrel::TQRCodeSymbol Symbol;
    Symbol.SetText(u"1");
    lcl::TBitmap Bitmap;
    ASSERT_TRUE(CopySymbolToBitmap(Symbol, Bitmap));
    ASSERT_EQ(Bitmap.Width(), 29);  // version 1: 21 modules and 4 on each side
    ASSERT_EQ(Bitmap.Height(), 29);
    for (int32_t y = 0; y < 29; ++y)
        for (int32_t x = 0; x < 29; ++x) {
            const bool InQuietZone = x < 4 || y < 4 || x >= 25 || y >= 25;
            if (InQuietZone) {
                EXPECT_EQ(Bitmap.Canvas().Pixel(x, y), lcl::clWhite) << x << "," << y;
            }
            EXPECT_EQ(Bitmap.Canvas().Pixel(x, y), Symbol.IsDark(y, x) ? lcl::clBlack : lcl::clWhite);
        }
    EXPECT_EQ(Bitmap.Canvas().Pixel(4, 4), lcl::clBlack);  // the finder pattern's corner
}

TEST(CopySymbolToBitmap, ATextNoSymbolHoldsLeavesOnlyTheWhiteQuietZone) {
    struct Case {
        std::u16string Text;
        bool Shows;
        int32_t Side;
    };
    const Case Cases[] = {
        {u"", false, 0},
        {std::u16string(7089, u'7'), true, 185},  // the most digits version 40-L holds
        {std::u16string(7090, u'7'), false, 8},
        {std::u16string(2953, u'a'), true, 185},  // the most bytes
        {std::u16string(2954, u'a'), false, 8},
    };
    for (const Case& c : Cases) {
        kavrel::TQRCodeSymbol Symbol;
        Symbol.SetText(c.Text);
        lcl::TBitmap Bitmap;
        Bitmap.SetSize(3, 3);
        EXPECT_EQ(CopySymbolToBitmap(Symbol, Bitmap), c.Shows) << c.Text.size();
        ASSERT_EQ(Bitmap.Width(), c.Side) << c.Text.size();
        ASSERT_EQ(Bitmap.Height(), c.Side);
        for (int32_t y = 0; y < c.Side && !c.Shows; ++y)
            for (int32_t x = 0; x < c.Side; ++x) EXPECT_EQ(Bitmap.Canvas().Pixel(x, y), lcl::clWhite);
    }
}

// The limits that the too-long message states are the encoder's own: the
// largest text of each kind fits, one more does not, and the message names
// every limit.
TEST(TextTooLongMessage, StatesTheLimitsWhereTheEncoderStops) {
    const TSymbolCapacity& Most = LargestSymbolCapacity;
    // A UTF-8 text of N bytes: one euro sign (3 bytes, beyond Latin-1) and letters.
    const auto Utf8Text = [](int32_t Bytes) { return u"\u20AC" + std::u16string(size_t(Bytes - 3), u'a'); };
    struct Case {
        const char* Kind;
        std::u16string Largest, OneMore;
    };
    const Case Cases[] = {
        {"digits", std::u16string(size_t(Most.Digits), u'7'), std::u16string(size_t(Most.Digits) + 1, u'7')},
        {"alphanumeric", std::u16string(size_t(Most.Alphanumerics), u'Z'),
         std::u16string(size_t(Most.Alphanumerics) + 1, u'Z')},
        {"Latin-1", std::u16string(size_t(Most.Latin1Bytes), u'\u00E9'),
         std::u16string(size_t(Most.Latin1Bytes) + 1, u'\u00E9')},
        {"UTF-8", Utf8Text(Most.Utf8Bytes), Utf8Text(Most.Utf8Bytes + 1)},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Kind);
        kavrel::TQRCodeSymbol Symbol;
        lcl::TBitmap Bitmap;
        Symbol.SetText(c.Largest);
        EXPECT_TRUE(CopySymbolToBitmap(Symbol, Bitmap));
        EXPECT_EQ(Symbol.RowCount(), 185);  // version 40 with its quiet zone
        Symbol.SetText(c.OneMore);
        EXPECT_FALSE(CopySymbolToBitmap(Symbol, Bitmap));
    }
    EXPECT_EQ(Most.Utf8Bytes, Most.Latin1Bytes - 3);
    const std::string Message = TextTooLongMessage();
    for (const int32_t Limit : {Most.Digits, Most.Alphanumerics, Most.Latin1Bytes, Most.Utf8Bytes})
        EXPECT_NE(Message.find(std::to_string(Limit) + " "), std::string::npos) << Limit << " in: " << Message;
}

}  // namespace
