/*
 * Checks the table of QR Code versions 1 to 40 behind TVersion at the error correction levels L,
 * M, Q and H. The four level constants are built from their format codes and handed to
 * LevelBlocks, which gives the block layout of a version. Codeword totals are compared with a
 * count worked out from the symbol's geometry, so the table is not its own witness. Further tests
 * pin single rows, the ends of the number range and the smallest version chosen for a number of
 * bits.
 */
#include "qrcode/Version.h"

#include <gtest/gtest.h>

#include "qrcode/MatrixUtil.h"

namespace kavrel {
namespace {

TErrorCorrectionLevel LevelWithCode(int32_t Code) {
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(Code);
    return Level;
}

// The format codes do not follow the order of strength: M is 0, L is 1, H is 2 and Q is 3.
const TErrorCorrectionLevel L = LevelWithCode(1);
const TErrorCorrectionLevel M = LevelWithCode(0);
const TErrorCorrectionLevel Q = LevelWithCode(3);
const TErrorCorrectionLevel H = LevelWithCode(2);

int32_t DataCodewords(const TVersion& Version, const TErrorCorrectionLevel& Level) {
    return Version.CodewordCount() - Version.LevelBlocks(Level).ECTotal();
}

// Codewords of a version recomputed from its module count: everything that is not a
// function pattern, format or version information carries data, 8 modules a codeword.
int32_t CodewordsFromModules(int32_t Number) {
    const int32_t Side = 17 + 4 * Number;
    int32_t Centres = 0;
    // The bound is tested before the element is read, so a row with seven centres needs no -1
    // after it.
    for (const int32_t* C = TMatrixUtil::AlignmentCentres(Number); Centres < 7 && C[Centres] != -1; ++Centres) {
    }
    // Taken off are three 8 by 8 finder corners, the two timing lines between them, and 30 format
    // bits with the dark module. Version 1: 441 - 192 - 10 - 31 = 208 modules, 26 codewords.
    int32_t Modules = Side * Side - 192 - 2 * (Side - 16) - 31;
    if (Number >= 2) {
        // Centres form a square grid without the three places under the finders. A pattern lying
        // on a timing line shares 5 modules with it that are already gone. Version 7, 3 centres:
        // 25 * 6 - 10 = 140.
        Modules -= 25 * (Centres * Centres - 3) - 10 * (Centres - 2);
    }
    if (Number >= 7) {
        Modules -= 36;
    }
    // The division drops leftover modules: version 2 has 359, which is 44 codewords and 7 spare.
    return Modules / 8;
}

TEST(Version, EveryLayoutAddsUpToTheModuleCount) {
    for (int32_t Number = 1; Number <= 40; ++Number) {
        const auto Version = TVersion::ForNumber(Number);
        ASSERT_TRUE(Version);
        EXPECT_EQ(Version->Number(), Number);
        EXPECT_EQ(Version->SideLength(), 17 + 4 * Number);
        EXPECT_EQ(Version->CodewordCount(), CodewordsFromModules(Number)) << Number;
        for (const auto* Level : {&L, &M, &Q, &H}) {
            const TECBlocks& Blocks = Version->LevelBlocks(*Level);
            int32_t Total = 0;
            const auto& Groups = Blocks.Groups();
            for (const auto& Group : Groups) {
                Total += Group->BlockCount() * (Group->DataPerBlock() + Blocks.ECPerBlock());
            }
            EXPECT_EQ(Total, Version->CodewordCount()) << Number << "/" << Level->FormatCode();
            if (Groups.size() == 2) {
                EXPECT_EQ(Groups[1]->DataPerBlock(), Groups[0]->DataPerBlock() + 1) << Number;
            }
        }
    }
}

TEST(Version, DataCodewordsAtLevelL) {
    const int32_t Expected[40] = {19,   34,   55,   80,   108,  136,  156,  194,  232,  274,  324,  370,  428,  461,
                                  523,  589,  647,  721,  795,  861,  932,  1006, 1094, 1174, 1276, 1370, 1468, 1531,
                                  1631, 1735, 1843, 1955, 2071, 2191, 2306, 2434, 2566, 2702, 2812, 2956};
    for (int32_t Number = 1; Number <= 40; ++Number) {
        EXPECT_EQ(DataCodewords(*TVersion::ForNumber(Number), L), Expected[Number - 1]) << Number;
    }
}

TEST(Version, TellingRows) {
    const auto V1 = TVersion::ForNumber(1);
    EXPECT_EQ(V1->CodewordCount(), 26);
    EXPECT_EQ(V1->LevelBlocks(L).ECPerBlock(), 7);
    EXPECT_EQ(V1->LevelBlocks(M).ECPerBlock(), 10);
    EXPECT_EQ(V1->LevelBlocks(Q).ECPerBlock(), 13);
    EXPECT_EQ(V1->LevelBlocks(H).ECPerBlock(), 17);

    const auto V7 = TVersion::ForNumber(7);
    const auto& Q7 = V7->LevelBlocks(Q).Groups();
    ASSERT_EQ(Q7.size(), 2U);
    EXPECT_EQ(Q7[0]->BlockCount(), 2);
    EXPECT_EQ(Q7[0]->DataPerBlock(), 14);
    EXPECT_EQ(Q7[1]->BlockCount(), 4);
    EXPECT_EQ(Q7[1]->DataPerBlock(), 15);

    const auto V40 = TVersion::ForNumber(40);
    EXPECT_EQ(V40->SideLength(), 177);
    EXPECT_EQ(V40->LevelBlocks(L).BlockTotal(), 25);
    EXPECT_EQ(V40->LevelBlocks(L).ECTotal(), 750);
    EXPECT_EQ(DataCodewords(*V40, L), 2956);
    EXPECT_EQ(V40->LevelBlocks(H).BlockTotal(), 81);
    EXPECT_EQ(V40->LevelBlocks(H).ECTotal(), 2430);
    EXPECT_EQ(DataCodewords(*V40, H), 1276);
}

TEST(Version, OneGroupLayoutsAreFew) {
    int32_t OneGroup = 0;
    for (int32_t Number = 1; Number <= 40; ++Number) {
        const auto Version = TVersion::ForNumber(Number);
        for (const auto* Level : {&L, &M, &Q, &H}) {
            OneGroup += Version->LevelBlocks(*Level).Groups().size() == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(OneGroup, 32);
}

TEST(Version, NumbersOutsideTheTableGiveNoVersion) {
    EXPECT_FALSE(TVersion::ForNumber(0));
    EXPECT_FALSE(TVersion::ForNumber(41));
}

TEST(Version, SmallestFittingAtLevelL) {
    struct Case {
        int32_t Bits;
        int32_t Version;  // 0: none fits
    };
    const Case Cases[] = {{0, 1}, {152, 1}, {153, 2}, {23648, 40}, {23649, 0}};
    for (const Case& C : Cases) {
        // Level L of version 1 holds 19 codewords, 152 bits, so bit 153 needs version 2; version
        // 40 ends at 2956 * 8 = 23648.
        const auto Version = TVersion::SmallestFitting(C.Bits, L);
        EXPECT_EQ(Version ? Version->Number() : 0, C.Version) << C.Bits;
    }
}

}  // namespace
}  // namespace kavrel
