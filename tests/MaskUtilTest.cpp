// The data masks and the four penalty rules.
#include "qrcode/MaskUtil.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "qrcode/Encoder.h"
#include "qrcode/MatrixUtil.h"

namespace kavrel {
namespace {

// A matrix from rows of '0' and '1'.
TByteMatrix Picture(const std::vector<std::string>& Rows) {
    // The first row sets the width, so there must be at least one row, and no later row may be
    // longer.
    TByteMatrix Matrix(static_cast<int32_t>(Rows[0].size()), static_cast<int32_t>(Rows.size()));
    for (size_t Y = 0; Y < Rows.size(); ++Y) {
        for (size_t X = 0; X < Rows[Y].size(); ++X) {
            Matrix.SetCell(static_cast<int32_t>(X), static_cast<int32_t>(Y), Rows[Y][X] - '0');
        }
    }
    return Matrix;
}

TEST(MaskUtil, MaskPatternsAsPictures) {
    // Rows 0..5, columns 0..5 of each mask: 1 where the bit is inverted.
    const std::vector<std::string> Expected[8] = {
        {"101010", "010101", "101010", "010101", "101010", "010101"},
        {"111111", "000000", "111111", "000000", "111111", "000000"},
        {"100100", "100100", "100100", "100100", "100100", "100100"},
        {"100100", "001001", "010010", "100100", "001001", "010010"},
        {"111000", "111000", "000111", "000111", "111000", "111000"},
        {"111111", "100000", "100100", "101010", "100100", "100000"},
        {"111111", "111000", "110110", "101010", "101101", "100011"},
        {"101010", "000111", "100011", "010101", "111000", "011100"},
    };
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        std::vector<std::string> Got;
        for (int32_t Y = 0; Y < 6; ++Y) {
            std::string Row;
            for (int32_t X = 0; X < 6; ++X) {
                // The column is passed before the row. Mask 1 depends on the row alone and mask 2
                // on the column alone, so swapped arguments would show in both.
                Row += TMaskUtil::IsMaskedModule(Mask, X, Y) ? '1' : '0';
            }
            Got.push_back(Row);
        }
        EXPECT_EQ(Got, Expected[Mask]) << "mask " << Mask;
    }
}

TEST(MaskUtil, RunsOfFiveAndMore) {
    struct Case {
        std::string Row;
        int32_t Penalty;
    };
    const Case Cases[] = {
        {"1111010", 0},  // a run of 4
        {"1111101", 3},  // a run of 5
        {"1111111", 5},  // a run of 7
        {"0000011111", 6},
    };
    for (const Case& C : Cases) {
        // The second argument selects the direction: true scans along rows, false along columns.
        // "0000011111" scores 3 for its light run and 3 for its dark one, as both colours count.
        EXPECT_EQ(TMaskUtil::LinePenalty(Picture({C.Row}), true), C.Penalty) << C.Row;
    }
    // Runs end with their line: two rows of three do not join.
    EXPECT_EQ(TMaskUtil::LinePenalty(Picture({"111", "111"}), true), 0);
    // Five rows of one cell each form a single column with a run of 5.
    EXPECT_EQ(TMaskUtil::LinePenalty(Picture({"1", "1", "1", "1", "1"}), false), 3);
}

TEST(MaskUtil, AllLightVersion1Scores1999) {
    const TByteMatrix Light(21, 21);
    // A new matrix is all light, so each of the 21 rows and 21 columns is one run of 21 costing 3
    // + 16 = 19, and 42 × 19 = 798.
    EXPECT_EQ(TMaskUtil::RunPenalty(Light), 798);
    // There are 20 × 20 places for a 2 × 2 block, at 3 each.
    EXPECT_EQ(TMaskUtil::BlockPenalty(Light), 1200);
    EXPECT_EQ(TMaskUtil::FinderLikePenalty(Light), 0);
    EXPECT_EQ(TMaskUtil::BalancePenalty(Light), 1);
    EXPECT_EQ(TEncoder::TotalPenalty(Light), 1999);
}

TEST(MaskUtil, BlocksOverlap) {
    EXPECT_EQ(TMaskUtil::BlockPenalty(Picture({"110", "110", "001"})), 3);
    // The four blocks in a 3 × 3 area share cells, and each still costs 3.
    EXPECT_EQ(TMaskUtil::BlockPenalty(Picture({"111", "111", "111"})), 12);
    EXPECT_EQ(TMaskUtil::BlockPenalty(Picture({"10", "01"})), 0);
}

TEST(MaskUtil, FinderLikePatterns) {
    struct Case {
        std::string Row;
        int32_t Penalty;
    };
    // The pattern 1011101 needs four light modules next to it, on at least one side. In the last
    // case the dark module before it doesn't matter, because the four after it are enough.
    const Case Cases[] = {
        {"10111010000", 40},      // light after
        {"00001011101", 40},      // light before
        {"000010111010000", 40},  // light on both sides counts once
        {"1011101", 0},           // light only beyond the edge
        {"10111010001", 0},       // three light modules are not enough
        {"110111010000", 40},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(TMaskUtil::FinderLikePenalty(Picture({C.Row})), C.Penalty) << C.Row;
        // The same along a column.
        std::vector<std::string> Column;
        // Turns the row into rows of one character each. The matrix is then one cell wide, too
        // narrow for a match along a row, so the expected penalty stays the same.
        for (const char Cell : C.Row) {
            Column.push_back(std::string(1, Cell));
        }
        EXPECT_EQ(TMaskUtil::FinderLikePenalty(Picture(Column)), C.Penalty) << C.Row;
    }
}

TEST(MaskUtil, BalanceByDarkShare) {
    // 10 × 10 matrices with the first n cells dark.
    struct Case {
        int32_t Dark;
        int32_t Penalty;
    };
    for (const Case C : {Case{30, 0}, Case{70, 0}, Case{20, 1}, Case{80, 1}, Case{0, 1}, Case{100, 1}, Case{50, 0}}) {
        TByteMatrix Matrix(10, 10);
        for (int32_t i = 0; i < C.Dark; ++i) {
            // Fills row by row: i % 10 is the column and i / 10 the row, so 30 dark cells are the
            // top three rows.
            Matrix.SetCell(i % 10, i / 10, 1);
        }
        EXPECT_EQ(TMaskUtil::BalancePenalty(Matrix), C.Penalty) << C.Dark;
    }
}

TEST(MaskUtil, WorkedExampleTenDigits) {
    TErrorCorrectionLevel L;
    L.SetFormatCode(1);
    TBitArray Stream;
    // A complete version 1 stream at level L: 19 data codewords, then 7 EC codewords. The bits
    // begin with 0001 for numeric mode and 0000001010 for a length of 10; the next ten,
    // 0000001100, are 12, the digits "012".
    for (const int32_t C : test::Hex("10 28 0C 56 6A 69 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 27 AA 26 08 EB FF D6")) {
        Stream.AddBits(static_cast<uint32_t>(C), 8);
    }
    const int32_t Rule1[8] = {179, 183, 197, 176, 173, 182, 193, 166};
    const int32_t Rule2[8] = {129, 123, 117, 126, 132, 156, 159, 99};
    const int32_t Rule3[8] = {0, 200, 120, 0, 160, 120, 80, 160};
    // Each total is the sum of the three rows above, since the balance rule adds 0 for every mask:
    // mask 3 has 176 + 126 + 0 = 302.
    const int32_t Total[8] = {308, 506, 434, 302, 465, 458, 432, 425};
    TByteMatrix Matrix(21, 21);
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        TMatrixUtil Builder;
        Builder.BuildSymbolMatrix(Stream, L, 1, Mask, Matrix);
        EXPECT_EQ(TMaskUtil::RunPenalty(Matrix), Rule1[Mask]) << Mask;
        EXPECT_EQ(TMaskUtil::BlockPenalty(Matrix), Rule2[Mask]) << Mask;
        EXPECT_EQ(TMaskUtil::FinderLikePenalty(Matrix), Rule3[Mask]) << Mask;
        EXPECT_EQ(TMaskUtil::BalancePenalty(Matrix), 0) << Mask;
        EXPECT_EQ(TEncoder::TotalPenalty(Matrix), Total[Mask]) << Mask;
    }
    TEncoder Encoder;
    // The finder rule decides this choice. Mask 7 leads on runs and blocks with 166 + 99 = 265,
    // but 160 more takes it to 425, and mask 3 wins with 302 ahead of mask 0 with 308.
    EXPECT_EQ(Encoder.ChooseMask(Stream, L, 1, Matrix), 3);
}

}  // namespace
}  // namespace kavrel
