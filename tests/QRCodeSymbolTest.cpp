// The facade that the window uses.
#include "qrcode/QRCodeSymbol.h"

#include <gtest/gtest.h>

#include <ostream>

#include "qrcode/Encoder.h"

namespace kavrel {
namespace {

// The default quiet zone is already 4, yet both counts are 0: margins count only once a text is
// set. A text too long to encode does report them.
TEST(QRCodeSymbol, NewFacadeHoldsNothing) {
    const TQRCodeSymbol Symbol;
    EXPECT_TRUE(Symbol.Text().empty());
    EXPECT_EQ(Symbol.ContentEncoding(), ceAuto);
    EXPECT_EQ(Symbol.QuietZoneSize(), 4);
    EXPECT_EQ(Symbol.RowCount(), 0);
    EXPECT_EQ(Symbol.ColumnCount(), 0);
    EXPECT_FALSE(Symbol.IsDark(0, 0));
}

TEST(QRCodeSymbol, EmptyTextEncodesNothing) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(u"");
    Symbol.SetContentEncoding(ceAuto);
    Symbol.SetQuietZoneSize(4);
    EXPECT_EQ(Symbol.RowCount(), 0);
}

TEST(QRCodeSymbol, HelloWithQuietZones) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(u"HELLO");
    // Version 1 has 21 modules a side and the margin adds 4 at each edge: 21 + 2 * 4 = 29. The
    // symbol itself fills indices 4 to 24.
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
    // Index 25 is the first past the symbol (4 + 21) but still in the margin; -1, 29 and 1000 lie
    // outside the whole area. These must read as light too.
    for (const auto& [Row, Column] : {std::pair{-1, 5}, {5, -1}, {25, 5}, {5, 25}, {29, 29}, {1000, 0}}) {
        EXPECT_FALSE(Symbol.IsDark(Row, Column)) << Row << "," << Column;
    }

    // The margin changes without a new SetText call, and coordinates then start at the symbol's
    // own corner.
    Symbol.SetQuietZoneSize(0);
    EXPECT_EQ(Symbol.RowCount(), 21);
    EXPECT_TRUE(Symbol.IsDark(0, 0));
    EXPECT_FALSE(Symbol.IsDark(21, 0));
}

TEST(QRCodeSymbol, QuietZoneOutsideItsRangeIsIgnored) {
    struct Case {
        int32_t Value;
        int32_t Kept;
    };
    // Both 0 and 100 are accepted. A value beyond them is dropped, not clamped: 101 keeps the
    // default 4 and 29 rows, while 100 gives 21 + 200 = 221.
    for (const Case C : {Case{-1, 4}, Case{101, 4}, Case{0, 0}, Case{100, 100}}) {
        TQRCodeSymbol Symbol;
        Symbol.SetText(u"HELLO");
        Symbol.SetQuietZoneSize(C.Value);
        EXPECT_EQ(Symbol.QuietZoneSize(), C.Kept) << C.Value;
        EXPECT_EQ(Symbol.RowCount(), 21 + 2 * C.Kept) << C.Value;
    }
}

TEST(QRCodeSymbol, GridIsColumnFirstAndMatchesTheFacade) {
    const T2DBooleanArray Grid = EncodeToModuleGrid(u"HELLO", ceAuto);
    ASSERT_EQ(Grid.size(), 21U);
    TQRCodeSymbol Symbol;
    Symbol.SetQuietZoneSize(0);
    Symbol.SetText(u"HELLO");
    for (int32_t X = 0; X < 21; ++X) {
        ASSERT_EQ(Grid[X].size(), 21U);
        for (int32_t Y = 0; Y < 21; ++Y) {
            // The grid is indexed column first while IsDark takes the row first, hence the swapped
            // arguments.
            EXPECT_EQ(Symbol.IsDark(Y, X), Grid[X][Y]);
        }
    }
    EXPECT_TRUE(Grid[8][13]);  // the dark module, column 8
}

TEST(QRCodeSymbol, GridEqualsTheEncodersMatrix) {
    // Sides on both sides of the packing's 64-module words: 21, 69, 177.
    for (const std::u16string& Text :
         {std::u16string(u"HELLO"), std::u16string(400, u'q'), std::u16string(2900, u'q')}) {
        TErrorCorrectionLevel Level;
        // The level must match the one EncodeToModuleGrid applies by itself, since the two results
        // are compared cell by cell.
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
                // An empty cell holds -1, so only a comparison with 1 keeps it light; testing for
                // nonzero would make it dark.
                ASSERT_EQ(Grid[X][Y], Matrix.GetCell(X, Y) == 1) << X << "," << Y;
            }
        }
    }
}

TEST(QRCodeSymbol, TooLongTextGivesOnlyTheQuietZone) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(std::u16string(2954, u'a'));
    // 2954 bytes are one more than version 40 holds. The text is not empty, so the two margins
    // remain: 4 + 4 = 8.
    EXPECT_EQ(Symbol.RowCount(), 8);
    EXPECT_FALSE(Symbol.IsDark(4, 4));
    EXPECT_TRUE(EncodeToModuleGrid(std::u16string(2954, u'a'), ceAuto).empty());
}

TEST(QRCodeSymbol, ChangingTheEncodingEncodesAgain) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(std::u16string(30, u'a'));
    // 30 bytes exceed the 17 of version 1, so version 2 gives 25 + 8 = 33 rows. The later numeric
    // segment, though empty, still makes a version 1 symbol with 29.
    const int32_t Latin1Rows = Symbol.RowCount();
    Symbol.SetContentEncoding(ceNumeric);  // drops every letter: the empty numeric segment
    EXPECT_EQ(Symbol.RowCount(), 29);
    EXPECT_GT(Latin1Rows, 29);
}

struct TFactsCase {
    const char* Name;
    std::u16string Text;
    TContentEncoding Encoding;
    int32_t Version;
    TDataMode Mode;
    // Chosen by the encoder for byte mode; in the other cases below, the requested encoding
    // unchanged.
    TContentEncoding ByteEncoding;
    std::string Payload;
    int32_t Spare;           // the version's capacity at level L (ISO/IEC 18004, Table 7) less the text
    int32_t SpareInLargest;  // version 40: 7089 digits, 4296 characters, 2953 bytes
};

// 41 digits fill version 1 with 0 to spare; 42 move to version 2 and leave 77 - 42 = 35. Spare
// room counts what is encoded: the euro sign takes 3 bytes plus 3 for the mark, the dropped hyphen
// none.
const TFactsCase FactsCases[] = {
    {"OneDigit", u"1", ceAuto, 1, dmNumeric, ceAuto, "1", 41 - 1, 7089 - 1},
    {"FullVersionOneDigits", std::u16string(41, u'7'), ceAuto, 1, dmNumeric, ceAuto, std::string(41, '7'), 0, 7048},
    {"OneDigitMoreGrows", std::u16string(42, u'7'), ceAuto, 2, dmNumeric, ceAuto, std::string(42, '7'), 77 - 42,
     7089 - 42},
    {"Alphanumeric", u"HELLO WORLD", ceAuto, 1, dmAlphanumeric, ceAuto, "HELLO WORLD", 25 - 11, 4296 - 11},
    {"LatinOne", u"caf\u00E9", ceAuto, 1, dmByte, ceISO88591, "caf\xE9", 17 - 4, 2953 - 4},
    {"MarkCountsAsBytes", u"\u20AC", ceAuto, 1, dmByte, ceUTF8BOM, "\xEF\xBB\xBF\xE2\x82\xAC", 17 - 6, 2953 - 6},
    {"ForcedModeDropsWhatItCannotCarry", u"12-34", ceNumeric, 1, dmNumeric, ceNumeric, "1234", 41 - 4, 7089 - 4},
};

// By name: the case's padding bytes are not worth printing.
void PrintTo(const TFactsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class QRCodeSymbolFacts : public testing::TestWithParam<TFactsCase> {};

TEST_P(QRCodeSymbolFacts, DescribeTheSymbol) {
    const TFactsCase& Case = GetParam();
    TQRCodeSymbol Symbol;
    Symbol.SetContentEncoding(Case.Encoding);
    Symbol.SetText(Case.Text);
    EXPECT_EQ(Symbol.Version(), Case.Version);
    EXPECT_EQ(Symbol.RowCount(), 17 + 4 * Case.Version + 8);
    EXPECT_EQ(Symbol.DataMode(), Case.Mode);
    EXPECT_EQ(Symbol.ByteEncoding(), Case.ByteEncoding);
    EXPECT_EQ(Symbol.Payload(), Case.Payload);
    EXPECT_EQ(Symbol.SpareCapacity(), Case.Spare);
    EXPECT_EQ(Symbol.SpareCapacityInLargest(), Case.SpareInLargest);
}

// GoogleTest wants these names unique and made of letters, digits and underscores, which restricts
// the Name of each case.
INSTANTIATE_TEST_SUITE_P(Texts, QRCodeSymbolFacts, testing::ValuesIn(FactsCases),
                         [](const testing::TestParamInfo<TFactsCase>& Info) { return std::string(Info.param.Name); });

// The spare room is exact: that much more of the same kind keeps the version,
// one unit more needs the next, for each mode and in each range of count lengths.
TEST(QRCodeSymbol, SpareCapacityIsExactlyWhatStillFits) {
    // Each unit leads the automatic choice to another mode: digits, then a capital letter, then a
    // small letter that needs bytes.
    for (const char16_t Unit : {u'5', u'K', u'k'}) {
        for (const int32_t Length : {1, 100, 400, 1200, 2500}) {
            TQRCodeSymbol Symbol;
            Symbol.SetText(std::u16string(static_cast<size_t>(Length), Unit));
            const int32_t Version = Symbol.Version();
            // One '5' leaves 40: 41 digits still fit version 1 with 0 to spare, 42 need version 2.
            // Even 2500 bytes stay below version 40, so a next version exists.
            const auto Spare = static_cast<size_t>(Symbol.SpareCapacity());
            TQRCodeSymbol Fuller;
            Fuller.SetText(std::u16string(static_cast<size_t>(Length) + Spare, Unit));
            EXPECT_EQ(Fuller.Version(), Version) << char(Unit) << " x " << Length;
            EXPECT_EQ(Fuller.SpareCapacity(), 0) << char(Unit) << " x " << Length;
            Fuller.SetText(std::u16string(static_cast<size_t>(Length) + Spare + 1, Unit));
            EXPECT_EQ(Fuller.Version(), Version + 1) << char(Unit) << " x " << Length;
        }
    }
}

TEST(QRCodeSymbol, NoSymbolHasNoFacts) {
    TQRCodeSymbol Symbol;
    EXPECT_EQ(Symbol.Version(), 0);
    // A valid symbol comes first, so its facts would show if the failed text after it left them in
    // place.
    Symbol.SetText(u"1");
    Symbol.SetText(std::u16string(3000, u'x'));
    EXPECT_EQ(Symbol.Version(), 0);
    EXPECT_EQ(Symbol.DataMode(), dmTerminator);
    EXPECT_TRUE(Symbol.Payload().empty());
    EXPECT_EQ(Symbol.SpareCapacity(), 0);
    EXPECT_EQ(Symbol.SpareCapacityInLargest(), 0);
}

}  // namespace
}  // namespace kavrel
