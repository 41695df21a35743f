// The facade that the window uses.
#include "qrcode/QRCodeSymbol.h"

#include <gtest/gtest.h>

#include "qrcode/Encoder.h"

namespace kavrel {
namespace {

TEST(QRCodeSymbol, NewFacadeHoldsNothing)
{
    const TQRCodeSymbol Symbol;
    EXPECT_TRUE(Symbol.Text().empty());
    EXPECT_EQ(Symbol.ContentEncoding(), ceAuto);
    EXPECT_EQ(Symbol.QuietZoneSize(), 4);
    EXPECT_EQ(Symbol.RowCount(), 0);
    EXPECT_EQ(Symbol.ColumnCount(), 0);
    EXPECT_FALSE(Symbol.IsDark(0, 0));
}

TEST(QRCodeSymbol, EmptyTextEncodesNothing)
{
    TQRCodeSymbol Symbol;
    Symbol.SetText(u"");
    Symbol.SetContentEncoding(ceAuto);
    Symbol.SetQuietZoneSize(4);
    EXPECT_EQ(Symbol.RowCount(), 0);
}

TEST(QRCodeSymbol, HelloWithQuietZones)
{
    TQRCodeSymbol Symbol;
    Symbol.SetText(u"HELLO");
    EXPECT_EQ(Symbol.RowCount(), 29);
    EXPECT_EQ(Symbol.ColumnCount(), 29);
    EXPECT_TRUE(Symbol.IsDark(4, 4));  // top-left corner of the top-left finder
    EXPECT_FALSE(Symbol.IsDark(3, 4));
    EXPECT_FALSE(Symbol.IsDark(4, 3));
    EXPECT_FALSE(Symbol.IsDark(28, 28));
    // Row first, no transposition: the dark module sits at column 8, row 13 of the symbol.
    EXPECT_TRUE(Symbol.IsDark(4 + 13, 4 + 8));
    // Position (row 4 + 8, column 4 + 13) is the same cell transposed and need not be dark;
    // a light cell of the top-right separator shows it.
    EXPECT_FALSE(Symbol.IsDark(4 + 7, 4 + 13));
    for (const auto& [Row, Column] : {std::pair{-1, 5}, {5, -1}, {25, 5}, {5, 25}, {29, 29}, {1000, 0}}) {
        EXPECT_FALSE(Symbol.IsDark(Row, Column)) << Row << "," << Column;
    }

    Symbol.SetQuietZoneSize(0);
    EXPECT_EQ(Symbol.RowCount(), 21);
    EXPECT_TRUE(Symbol.IsDark(0, 0));
    EXPECT_FALSE(Symbol.IsDark(21, 0));
}

TEST(QRCodeSymbol, QuietZoneOutsideItsRangeIsIgnored)
{
    struct Case {
        int32_t Value;
        int32_t Kept;
    };
    for (const Case C : {Case{-1, 4}, Case{101, 4}, Case{0, 0}, Case{100, 100}}) {
        TQRCodeSymbol Symbol;
        Symbol.SetText(u"HELLO");
        Symbol.SetQuietZoneSize(C.Value);
        EXPECT_EQ(Symbol.QuietZoneSize(), C.Kept) << C.Value;
        EXPECT_EQ(Symbol.RowCount(), 21 + 2 * C.Kept) << C.Value;
    }
}

TEST(QRCodeSymbol, GridIsColumnFirstAndMatchesTheFacade)
{
    const T2DBooleanArray Grid = EncodeToModuleGrid(u"HELLO", ceAuto);
    ASSERT_EQ(Grid.size(), 21U);
    TQRCodeSymbol Symbol;
    Symbol.SetQuietZoneSize(0);
    Symbol.SetText(u"HELLO");
    for (int32_t X = 0; X < 21; ++X) {
        ASSERT_EQ(Grid[X].size(), 21U);
        for (int32_t Y = 0; Y < 21; ++Y) {
            EXPECT_EQ(Symbol.IsDark(Y, X), Grid[X][Y]);
        }
    }
    EXPECT_TRUE(Grid[8][13]);  // the dark module, column 8
}

TEST(QRCodeSymbol, GridEqualsTheEncodersMatrix)
{
    // Sides on both sides of the packing's 64-module words: 21, 69, 177.
    for (const std::u16string& Text : {std::u16string(u"HELLO"), std::u16string(400, u'q'), std::u16string(2900, u'q')}) {
        TErrorCorrectionLevel Level;
        Level.SetFormatCode(1);
        TEncoder Encoder;
        TQRCode Record;
        Encoder.EncodeContent(Text, ceAuto, Level, Record);
        const TByteMatrix& Matrix = *Record.Matrix();
        const T2DBooleanArray Grid = EncodeToModuleGrid(Text, ceAuto);
        ASSERT_EQ(static_cast<int32_t>(Grid.size()), Matrix.Width());
        for (int32_t X = 0; X < Matrix.Width(); ++X) {
            ASSERT_EQ(static_cast<int32_t>(Grid[X].size()), Matrix.Width());
            for (int32_t Y = 0; Y < Matrix.Width(); ++Y) {
                ASSERT_EQ(Grid[X][Y], Matrix.GetCell(X, Y) == 1) << X << "," << Y;
            }
        }
    }
}

TEST(QRCodeSymbol, TooLongTextGivesOnlyTheQuietZone)
{
    TQRCodeSymbol Symbol;
    Symbol.SetText(std::u16string(2954, u'a'));
    EXPECT_EQ(Symbol.RowCount(), 8);
    EXPECT_FALSE(Symbol.IsDark(4, 4));
    EXPECT_TRUE(EncodeToModuleGrid(std::u16string(2954, u'a'), ceAuto).empty());
}

TEST(QRCodeSymbol, ChangingTheEncodingEncodesAgain)
{
    TQRCodeSymbol Symbol;
    Symbol.SetText(std::u16string(30, u'a'));
    const int32_t Latin1Rows = Symbol.RowCount();
    Symbol.SetContentEncoding(ceNumeric);  // drops every letter: the empty numeric segment
    EXPECT_EQ(Symbol.RowCount(), 29);
    EXPECT_GT(Latin1Rows, 29);
}

}  // namespace
}  // namespace kavrel
