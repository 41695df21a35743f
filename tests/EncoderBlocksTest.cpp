// Block sizes, their EC codewords and the interleaved order.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "qrcode/Encoder.h"

namespace kavrel {
namespace {

using test::Codewords;
using test::Hex;

struct Sizes {
    int32_t Data;
    int32_t EC;
    // Lets EXPECT_EQ compare single sizes and whole vectors of them member by member.
    bool operator==(const Sizes&) const = default;
};

// Asks for blocks 0 to Blocks - 1 in turn from one encoder; a refused index fails the calling
// test, and its entry stays at zero.
std::vector<Sizes> AllBlockSizes(int32_t Total, int32_t Data, int32_t Blocks) {
    TEncoder Encoder;
    std::vector<Sizes> Result;
    for (int32_t i = 0; i < Blocks; ++i) {
        Sizes S{};
        EXPECT_TRUE(Encoder.BlockSizes(Total, Data, Blocks, i, S.Data, S.EC));
        Result.push_back(S);
    }
    return Result;
}

TEST(EncoderBlocks, BlockSizesFromTheTotals) {
    // 62 = 4 * 15 + 2, so the last two blocks get one data codeword more, and (134 - 62) / 4 = 18
    // EC codewords go to each.
    EXPECT_EQ(AllBlockSizes(134, 62, 4), (std::vector<Sizes>{{15, 18}, {15, 18}, {16, 18}, {16, 18}}));   // 5-Q
    EXPECT_EQ(AllBlockSizes(346, 274, 4), (std::vector<Sizes>{{68, 18}, {68, 18}, {69, 18}, {69, 18}}));  // 10-L

    const std::vector<Sizes> V40 = AllBlockSizes(3706, 2956, 25);  // 40-L
    for (size_t i = 0; i < V40.size(); ++i) {
        // 2956 = 25 * 118 + 6 leaves 19 short blocks ahead of 6 long ones; EC is (3706 - 2956) /
        // 25 = 30.
        EXPECT_EQ(V40[i], (Sizes{i < 19 ? 118 : 119, 30})) << i;
    }

    TEncoder Encoder;
    // A value no valid call would produce, so that an output written despite the refusal is
    // noticed.
    int32_t Data = -7;
    int32_t EC = -7;
    // Four blocks have indices 0 to 3, so 4 is the first one out of range.
    EXPECT_FALSE(Encoder.BlockSizes(134, 62, 4, 4, Data, EC));
    EXPECT_EQ(Data, -7);
    EXPECT_FALSE(Encoder.BlockSizes(134, 62, 0, 0, Data, EC));  // no blocks at all
    EXPECT_TRUE(Encoder.Failed());
}

TEST(EncoderBlocks, OneBlockIsDataThenEC) {
    TBitArray Data;
    for (const int32_t Codeword : Hex("10 28 0C 56 6A 69 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11")) {
        Data.AddBits(static_cast<uint32_t>(Codeword), 8);
    }
    TEncoder Encoder;
    TBitArray Result;
    // 26 codewords in all, 19 of them data, leave 7 for EC: the seven that follow the data in the
    // expected string.
    Encoder.InterleaveBlocks(Data, 26, 19, 1, Result);
    EXPECT_EQ(Codewords(Result), Hex("10 28 0C 56 6A 69 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 27 AA 26 08 EB FF D6"));
    EXPECT_FALSE(Encoder.Failed());
}

TEST(EncoderBlocks, DataThenECColumnByColumnAcrossBlocks) {
    // Version 5-Q: codeword k of block b holds 16 × b + k, so the order is easy to read back.
    const int32_t DataPerBlock[4] = {15, 15, 16, 16};
    TBitArray Data;
    for (int32_t b = 0; b < 4; ++b) {
        for (int32_t k = 0; k < DataPerBlock[b]; ++k) {
            // The highest value is 16 * 3 + 15 = 63, so each codeword is unique and fits its 8
            // bits.
            Data.AddBits(static_cast<uint32_t>(16 * b + k), 8);
        }
    }
    TEncoder Encoder;
    TBitArray Result;
    Encoder.InterleaveBlocks(Data, 134, 62, 4, Result);
    const std::vector<int32_t> Out = Codewords(Result);
    ASSERT_EQ(Out.size(), 134U);

    std::vector<int32_t> ExpectedData;
    for (int32_t k = 0; k < 16; ++k) {
        for (int32_t b = 0; b < 4; ++b) {
            // The two short blocks have no codeword 15, so the last round gives only 47 and 63,
            // from blocks 2 and 3.
            if (k < DataPerBlock[b]) {
                ExpectedData.push_back(16 * b + k);
            }
        }
    }
    EXPECT_EQ(std::vector<int32_t>(Out.begin(), Out.begin() + 62), ExpectedData);

    // The EC part interleaves each block's own Reed-Solomon codewords.
    std::vector<TByteArray> EC;
    for (int32_t b = 0; b < 4; ++b) {
        TByteArray Block;
        for (int32_t k = 0; k < DataPerBlock[b]; ++k) {
            Block.push_back(static_cast<uint8_t>(16 * b + k));
        }
        EC.push_back(TEncoder::ComputeECBytes(Block, 18));
    }
    for (int32_t k = 0; k < 18; ++k) {
        for (int32_t b = 0; b < 4; ++b) {
            // EC starts after the 62 data codewords and has no gaps, since each block has 18. The
            // last one, k = 17 and b = 3, sits at 62 + 68 + 3 = 133.
            EXPECT_EQ(Out[62 + 4 * k + b], EC[b][k]) << k << "/" << b;
        }
    }
}

TEST(EncoderBlocks, AStreamOfTheWrongLengthWritesNothing) {
    TBitArray Data;
    // One codeword where 19 are announced.
    Data.AddBits(0, 8);
    TEncoder Encoder;
    TBitArray Result;
    Encoder.InterleaveBlocks(Data, 26, 19, 1, Result);
    EXPECT_EQ(Result.Size(), 0);
    EXPECT_TRUE(Encoder.Failed());
}

}  // namespace
}  // namespace kavrel
