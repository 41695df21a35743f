// Function patterns, format and version information, and data placement.
#include "qrcode/MatrixUtil.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "qrcode/MaskUtil.h"
#include "qrcode/Version.h"

namespace kavrel {
namespace {

using test::Hex;
using test::Rows;

// The level is built from its format code alone. These tests use code 1 for level L and code 0 for
// level M, so the code is not in order of strength.
TErrorCorrectionLevel LevelWithCode(int32_t Code) {
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(Code);
    return Level;
}

// A symbol grows by four modules per version: 21 for version 1, 25 for version 2, 45 for version 7
// and 177 for version 40.
int32_t Side(int32_t Version) { return 17 + 4 * Version; }

// Filling with EmptyCellValue matters because the lay methods tell free cells from taken ones by
// that value, and CountEmpty measures progress by it.
TByteMatrix EmptyMatrix(int32_t Version) {
    TByteMatrix Matrix(Side(Version), Side(Version));
    TMatrixUtil::FillEmpty(Matrix);
    return Matrix;
}

// Tests compare this count before and after a step, so a step that takes too many or too few cells
// shows even where no single cell is checked.
int32_t CountEmpty(const TByteMatrix& Matrix) {
    int32_t Count = 0;
    for (int32_t Y = 0; Y < Matrix.Height(); ++Y) {
        for (int32_t X = 0; X < Matrix.Width(); ++X) {
            Count += Matrix.GetCell(X, Y) == EmptyCellValue ? 1 : 0;
        }
    }
    return Count;
}

TBitArray StreamOf(const std::vector<int32_t>& Codewords) {
    TBitArray Bits;
    for (const int32_t C : Codewords) {
        Bits.AddBits(static_cast<uint32_t>(C), 8);
    }
    return Bits;
}

TEST(MatrixUtil, FunctionPatternsOfVersion1) {
    TByteMatrix Matrix = EmptyMatrix(1);
    TMatrixUtil Builder;
    Builder.LayFunctionPatterns(1, Matrix);
    EXPECT_FALSE(Builder.Failed());
    // The three separators take 15 cells each, 7 + 8 along two sides of a finder. Each timing line
    // has 21 - 16 = 5 cells left between the finder areas, hence 10 for both.
    EXPECT_EQ(CountEmpty(Matrix), 238);  // 441 - 147 finder - 45 separator - 1 dark - 10 timing
    // The dark module sits in column 8, eight rows up from the bottom edge: 21 - 8 = 13. GetCell
    // takes the column first, then the row.
    EXPECT_EQ(Matrix.GetCell(8, 13), 1);
    // A string is one row from top to bottom and "." is a cell still empty. In row 6 the timing
    // cells in columns 8 to 12 read 10101, dark in even columns.
    const std::vector<std::string> Expected = {
        "11111110.....01111111", "10000010.....01000001", "10111010.....01011101", "10111010.....01011101",
        "10111010.....01011101", "10000010.....01000001", "111111101010101111111", "00000000.....00000000",
        "......1..............", "......0..............", "......1..............", "......0..............",
        "......1..............", "000000001............", "11111110.............", "10000010.............",
        "10111010.............", "10111010.............", "10111010.............", "10000010.............",
        "11111110.............",
    };
    EXPECT_EQ(Rows(Matrix), Expected);
}

TEST(MatrixUtil, AlignmentPatternsPerVersion) {
    // Number of patterns laid: those whose centre cell is still free once the finders are in.
    struct Range {
        int32_t First;
        int32_t Last;
        int32_t Patterns;
    };
    // With n centre coordinates a version has n × n candidate centres, less the three that fall on
    // finders: n = 2 gives 4 - 3 = 1, n = 3 gives 9 - 3 = 6, and n = 7 gives 49 - 3 = 46.
    for (const Range& R : {Range{1, 1, 0}, Range{2, 6, 1}, Range{7, 13, 6}, Range{14, 20, 13}, Range{21, 27, 22},
                           Range{28, 34, 33}, Range{35, 40, 46}}) {
        for (int32_t Version = R.First; Version <= R.Last; ++Version) {
            TByteMatrix Matrix = EmptyMatrix(Version);
            TMatrixUtil Builder;
            Builder.LayFinderPatterns(Matrix);
            const int32_t Before = CountEmpty(Matrix);
            Builder.LayAlignmentPatterns(Version, Matrix);
            // A pattern covers 5 × 5 = 25 cells. The timing lines must not be laid yet: from
            // version 7 on some patterns lie across them, and their shared cells would then be
            // missing from the difference.
            EXPECT_EQ((Before - CountEmpty(Matrix)) / 25, R.Patterns) << Version;
            // Timing comes after alignment and has to pass over cells that alignment patterns
            // already hold without counting them as a failure.
            Builder.LayTimingPatterns(Matrix);
            EXPECT_FALSE(Builder.Failed()) << Version;
        }
    }

    TByteMatrix V2 = EmptyMatrix(2);
    TMatrixUtil Builder;
    Builder.LayFunctionPatterns(2, V2);
    // Version 2 has its one pattern centred on (18, 18), covering columns and rows 16 to 20: a
    // dark centre, a light ring around it and a dark outer ring. (21, 21) is the first cell
    // diagonally outside and stays free.
    EXPECT_EQ(V2.GetCell(18, 18), 1);
    EXPECT_EQ(V2.GetCell(17, 18), 0);
    EXPECT_EQ(V2.GetCell(16, 16), 1);
    EXPECT_EQ(V2.GetCell(20, 20), 1);
    EXPECT_EQ(V2.GetCell(21, 21), EmptyCellValue);

    // Version 7: (6, 22) lies on the vertical timing line and keeps its own cells.
    TByteMatrix V7 = EmptyMatrix(7);
    TMatrixUtil Builder7;
    Builder7.LayFunctionPatterns(7, V7);
    EXPECT_EQ(V7.GetCell(6, 22), 1);
    EXPECT_EQ(V7.GetCell(6, 21), 0);
    EXPECT_EQ(V7.GetCell(6, 20), 1);
    // The bottom right pattern is centred seven cells in from the edge: 45 - 7 = 38.
    EXPECT_EQ(V7.GetCell(38, 38), 1);
    EXPECT_FALSE(Builder7.Failed());
}

TEST(MatrixUtil, GuardedLaysStopAtATakenCell) {
    TByteMatrix Matrix = EmptyMatrix(1);
    // One cell in the top row of the finder is taken in advance, so the lay meets it after two
    // successful cells.
    Matrix.SetCell(2, 0, 0);
    TMatrixUtil Builder;
    Builder.LayFinderPattern(0, 0, Matrix);
    EXPECT_TRUE(Builder.Failed());
    // Cells are laid from left to right and those before the obstacle are not taken back: (1, 0)
    // is dark while (3, 0) was never reached. After a failure the matrix is therefore partly
    // filled, and Failed() is the only sign.
    EXPECT_EQ(Matrix.GetCell(1, 0), 1);
    EXPECT_EQ(Matrix.GetCell(3, 0), EmptyCellValue);

    TByteMatrix Light = EmptyMatrix(1);
    // A light value already in the dark module's place makes the lay fail, and the cell keeps its
    // value.
    Light.SetCell(8, 13, 0);
    TMatrixUtil DarkModule;
    DarkModule.LayDarkModule(Light);
    EXPECT_TRUE(DarkModule.Failed());
    EXPECT_EQ(Light.GetCell(8, 13), 0);
}

TEST(MatrixUtil, FormatWordsOfLevelL) {
    // Worked for mask 0: level code 01 and mask 000 give the data 01000. Shifted left by ten that
    // is 0x2000, whose remainder by 0x537 is 0x3D6. 0x23D6 XOR 0x5412 is 0x77C4.
    const int32_t Expected[8] = {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976};
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        TMatrixUtil Builder;
        TBitArray Word;
        Builder.MakeFormatWord(LevelWithCode(1), Mask, Word);
        TBitArray ExpectedWord;
        // The width of 15 is five data bits plus ten check bits.
        ExpectedWord.AddBits(static_cast<uint32_t>(Expected[Mask]), 15);
        EXPECT_EQ(test::BitString(Word), test::BitString(ExpectedWord)) << Mask;
        EXPECT_FALSE(Builder.Failed());
    }
    TMatrixUtil Builder;
    TBitArray LevelM;
    // Code 0 with mask 0 makes all five data bits zero, so the remainder is zero too and only the
    // final XOR pattern is left.
    Builder.MakeFormatWord(LevelWithCode(0), 0, LevelM);
    EXPECT_EQ(test::BitString(LevelM), "101010000010010");  // 0x5412 itself
    TBitArray None;
    // Masks run from 0 to 7. For 8 nothing is appended and no failure is recorded, so a caller can
    // notice it only by the empty word.
    Builder.MakeFormatWord(LevelWithCode(1), 8, None);
    EXPECT_EQ(None.Size(), 0);
    EXPECT_FALSE(Builder.Failed());
}

TEST(MatrixUtil, FormatInformationIsLaidTwice) {
    TByteMatrix Matrix = EmptyMatrix(1);
    TMatrixUtil Builder;
    Builder.LayFormatInfo(LevelWithCode(1), 0, Matrix);
    // 0x77C4 = 111011111000100: bit 0 is 0, bit 14 is 1.
    EXPECT_EQ(Matrix.GetCell(8, 0), 0);
    EXPECT_EQ(Matrix.GetCell(20, 8), 0);
    EXPECT_EQ(Matrix.GetCell(0, 8), 1);
    EXPECT_EQ(Matrix.GetCell(8, 20), 1);
    // Each copy reads the word back.
    const int32_t FirstCopy[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                      {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
    // The first copy runs down column 8 for bits 0 to 7 and left along row 8 for bits 8 to 14. It
    // skips (8, 6) and (6, 8), which belong to the timing lines.
    int32_t First = 0;
    int32_t Second = 0;
    for (int32_t i = 0; i < 15; ++i) {
        First |= Matrix.GetCell(FirstCopy[i][0], FirstCopy[i][1]) << i;
        // The second copy holds bits 0 to 7 in row 8 from column 20 leftwards to 13, then bits 8
        // to 14 in column 8 from row 14 down to 20. Starting at row 14 leaves the dark module at
        // row 13 alone.
        Second |= (i < 8 ? Matrix.GetCell(20 - i, 8) : Matrix.GetCell(8, 6 + i)) << i;
    }
    EXPECT_EQ(First, 0x77C4);
    EXPECT_EQ(Second, 0x77C4);
    EXPECT_EQ(CountEmpty(Matrix), 441 - 30);
}

TEST(MatrixUtil, VersionWords) {
    struct Case {
        int32_t Version;
        uint32_t Word;
    };
    // The upper six bits are the version and the lower twelve its remainder: 7 << 12 is 0x7000,
    // and 0xC94 completes 0x07C94. All 18 bits count, including the leading zeros.
    for (const Case& C : {Case{7, 0x07C94}, Case{8, 0x085BC}, Case{40, 0x28C69}}) {
        TMatrixUtil Builder;
        TBitArray Word;
        Builder.MakeVersionWord(C.Version, Word);
        TBitArray ExpectedWord;
        ExpectedWord.AddBits(C.Word, 18);
        EXPECT_EQ(test::BitString(Word), test::BitString(ExpectedWord)) << C.Version;
    }
    // Zero has no bit to divide away, so the remainder is zero. The bit lengths of the two
    // polynomials, 11 and 13, are one more than the 10 and 12 check bits they yield.
    EXPECT_EQ(TMatrixUtil::BchRemainder(0, 0x537), 0);
    EXPECT_EQ(TMatrixUtil::SignificantBits(0x537), 11);
    EXPECT_EQ(TMatrixUtil::SignificantBits(0x1F25), 13);
    EXPECT_EQ(TMatrixUtil::SignificantBits(0), 0);
}

TEST(MatrixUtil, VersionInformationBlocks) {
    TByteMatrix Matrix = EmptyMatrix(7);
    TMatrixUtil Builder;
    Builder.LayVersionInfo(7, Matrix);
    // Bit b = 3i + j of 0x07C94 sits at column i, row 34 + j, and transposed.
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            // The lowest bits of 0x07C94 are 100, so column 0 holds 0, 0 and 1 in rows 34, 35 and
            // 36. Row 34 is 45 - 11.
            const int32_t Bit = (0x07C94 >> (3 * i + j)) & 1;
            EXPECT_EQ(Matrix.GetCell(i, 34 + j), Bit);
            EXPECT_EQ(Matrix.GetCell(34 + j, i), Bit);
        }
    }
    // Version information begins with version 7; for version 6 the call must leave all 41 × 41
    // cells free.
    TByteMatrix Small = EmptyMatrix(6);
    Builder.LayVersionInfo(6, Small);
    EXPECT_EQ(CountEmpty(Small), Side(6) * Side(6));
}

TEST(MatrixUtil, DataPlacementOrder) {
    // Number the cells in the order the walk fills them by laying a single 1 bit at each position.
    TByteMatrix Base = EmptyMatrix(1);
    TMatrixUtil Layout;
    Layout.LayFunctionPatterns(1, Base);
    Layout.LayFormatInfo(LevelWithCode(1), 0, Base);
    std::vector<std::pair<int32_t, int32_t>> Order;
    // Version 1 has 238 - 30 = 208 cells left for data, which is exactly 26 codewords of eight
    // bits.
    for (int32_t Position = 0; Position < 208; ++Position) {
        TBitArray Bits;
        for (int32_t i = 0; i < 208; ++i) {
            Bits.AddBit(i == Position);
        }
        // A fresh copy of the base keeps the data cells of the previous round out of this one.
        TByteMatrix Matrix = Base;
        TMatrixUtil Builder;
        Builder.LayDataBits(Bits, 1, Matrix);
        EXPECT_FALSE(Builder.Failed());
        // Undo mask 1 (even rows inverted) to find the one dark data cell.
        for (int32_t Y = 0; Y < 21; ++Y) {
            for (int32_t X = 0; X < 21; ++X) {
                // Only cells free in the base can hold data. After the XOR they show the unmasked
                // bit, which is 1 in a single cell.
                if (Base.GetCell(X, Y) == EmptyCellValue && (Matrix.GetCell(X, Y) ^ (Y % 2 == 0 ? 1 : 0)) == 1) {
                    Order.emplace_back(X, Y);
                }
            }
        }
    }
    // The later checks index into Order, so the test must stop here if a position found no cell or
    // more than one.
    ASSERT_EQ(Order.size(), 208U);
    using P = std::pair<int32_t, int32_t>;
    EXPECT_EQ(Order[0], P(20, 20));
    EXPECT_EQ(Order[1], P(19, 20));
    EXPECT_EQ(Order[2], P(20, 19));
    EXPECT_EQ(Order[3], P(19, 19));
    // The first pair climbs from row 20 to row 9, 12 rows of two cells, so positions 0 to 23
    // belong to it.
    EXPECT_EQ(Order[23], P(19, 9));  // the first pair ends below the format cells
    EXPECT_EQ(Order[24], P(18, 9));  // and turns down in columns 18 and 17
    EXPECT_EQ(Order[205], P(0, 11));
    EXPECT_EQ(Order[206], P(1, 12));
    EXPECT_EQ(Order[207], P(0, 12));
}

TEST(MatrixUtil, RemainderCellsPerVersion) {
    const TErrorCorrectionLevel L = LevelWithCode(1);
    for (int32_t Version = 1; Version <= 40; ++Version) {
        // Version 2 has 359 free cells and 44 codewords: 359 - 352 = 7 cells are too few for
        // another codeword.
        const int32_t Expected = Version <= 1    ? 0
                                 : Version <= 6  ? 7
                                 : Version <= 13 ? 0
                                 : Version <= 20 ? 3
                                 : Version <= 27 ? 4
                                 : Version <= 34 ? 3
                                                 : 0;
        TByteMatrix Matrix = EmptyMatrix(Version);
        TMatrixUtil Builder;
        Builder.LayFunctionPatterns(Version, Matrix);
        Builder.LayFormatInfo(L, 0, Matrix);
        Builder.LayVersionInfo(Version, Matrix);
        EXPECT_EQ(CountEmpty(Matrix) - 8 * TVersion::ForNumber(Version)->CodewordCount(), Expected) << Version;
    }
}

TEST(MatrixUtil, MasksAndLeftoverCells) {
    // An all-ones stream under mask 0: (20, 20) is inverted to light, (19, 20) stays dark.
    TBitArray Ones;
    for (int32_t i = 0; i < 208; ++i) {
        Ones.AddBit(true);
    }
    // The matrix is deliberately not emptied here: BuildSymbolMatrix has to clear it before laying
    // anything.
    TByteMatrix Matrix(21, 21);
    TMatrixUtil Builder;
    Builder.BuildSymbolMatrix(Ones, LevelWithCode(1), 1, 0, Matrix);
    EXPECT_EQ(Matrix.GetCell(20, 20), 0);
    EXPECT_EQ(Matrix.GetCell(19, 20), 1);
    EXPECT_EQ(CountEmpty(Matrix), 0);
    EXPECT_FALSE(Builder.Failed());

    // Version 2's seven remainder cells receive masked 0 bits: dark exactly where mask 2 inverts.
    TBitArray Zeros;
    // 32 bits are far fewer than the symbol holds; the cells after them are filled with zeros.
    Zeros.AddBits(0, 32);
    TByteMatrix V2(25, 25);
    TMatrixUtil Builder2;
    Builder2.BuildSymbolMatrix(Zeros, LevelWithCode(1), 2, 2, V2);
    // These are the last seven cells of the walk, going down columns 1 and 0. Mask 2 inverts
    // columns divisible by three, so those in column 0 come out dark and those in column 1 light.
    for (const auto& [X, Y] : {std::pair{0, 13}, {1, 14}, {0, 14}, {1, 15}, {0, 15}, {1, 16}, {0, 16}}) {
        EXPECT_EQ(V2.GetCell(X, Y), TMaskUtil::IsMaskedModule(2, X, Y) ? 1 : 0);
    }
}

TEST(MatrixUtil, ASurplusBitIsNotLaidAndMarksTheBuild) {
    TBitArray Exact;
    TBitArray Longer;
    for (int32_t i = 0; i < 209; ++i) {
        // The pattern 10010 repeats every five bits, so data shifted by a cell would not look the
        // same.
        const bool Bit = (i * 7) % 5 < 2;
        if (i < 208) {
            Exact.AddBit(Bit);
        }
        Longer.AddBit(Bit);
    }
    TByteMatrix A(21, 21);
    TByteMatrix B(21, 21);
    TMatrixUtil BuilderA;
    TMatrixUtil BuilderB;
    BuilderA.BuildSymbolMatrix(Exact, LevelWithCode(1), 1, 4, A);
    BuilderB.BuildSymbolMatrix(Longer, LevelWithCode(1), 1, 4, B);
    // The extra bit changes no cell; the flag alone tells the two builds apart.
    EXPECT_EQ(Rows(A), Rows(B));
    EXPECT_FALSE(BuilderA.Failed());
    EXPECT_TRUE(BuilderB.Failed());
}

TEST(MatrixUtil, WorkedExampleTenDigitsMask3) {
    // 0x10 0x28 opens with mode 0001 and the count 0000001010, ten digits. The groups 012, 345 and
    // 678 follow in ten bits each and 9 in four. EC 11 pads to 19 data codewords, and the last
    // seven are error correction.
    const TBitArray Stream =
        StreamOf(Hex("10 28 0C 56 6A 69 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 27 AA 26 08 EB FF D6"));
    const std::vector<std::string> Expected = {
        "111111101011101111111", "100000100011001000001", "101110101101001011101", "101110101100101011101",
        "101110101001001011101", "100000100111101000001", "111111101010101111111", "000000000001100000000",
        "111100101111110011101", "011011000101111001100", "100100100011000000010", "111111010111001111010",
        "111011100010100100000", "000000001011001000001", "111111100001100100111", "100000100110000110001",
        "101110100010111111101", "101110101011001011010", "101110101110101100000", "100000101100010001111",
        "111111101000010011010",
    };
    TByteMatrix Matrix(21, 21);
    TMatrixUtil Builder;
    Builder.BuildSymbolMatrix(Stream, LevelWithCode(1), 1, 3, Matrix);
    EXPECT_EQ(Rows(Matrix), Expected);
    EXPECT_FALSE(Builder.Failed());

    // Building again into a used matrix, after another mask, gives the same symbol.
    Builder.BuildSymbolMatrix(Stream, LevelWithCode(1), 1, 6, Matrix);
    Builder.BuildSymbolMatrix(Stream, LevelWithCode(1), 1, 3, Matrix);
    EXPECT_EQ(Rows(Matrix), Expected);
}

}  // namespace
}  // namespace kavrel
