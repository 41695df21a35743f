/*
 * Turns a version number, or a bit count with a level, into a TVersion that owns its four block
 * layouts. A constant table has one row for each version and level. SmallestFitting searches it
 * for the first version with enough data codewords and passes the number to ForNumber, which
 * builds the layouts through MakeLayout and hands them to the constructor. The order L, M, Q, H is
 * shared by the table's columns, the constructor's parameters and the index that LevelBlocks uses,
 * so these must change together. A request that cannot be met gives an empty pointer.
 */
#include "qrcode/Version.h"

namespace kavrel {

namespace {

// One layout: EC codewords per block, then (blocks, data codewords per block) for
// one or two groups; a second group of 0 blocks is absent.
struct TLayoutRow {
    // Counted for each block of both groups, so a row stands for (Blocks1 + Blocks2) * ECPerBlock
    // EC codewords.
    int32_t ECPerBlock;
    int32_t Blocks1;
    int32_t Data1;
    int32_t Blocks2;
    int32_t Data2;
};

// ISO/IEC 18004, Table 9: error correction characteristics, versions 1..40, levels L, M, Q, H.
constexpr TLayoutRow LayoutTable[40][4] = {
    {{7, 1, 19, 0, 0}, {10, 1, 16, 0, 0}, {13, 1, 13, 0, 0}, {17, 1, 9, 0, 0}},
    {{10, 1, 34, 0, 0}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}},
    {{15, 1, 55, 0, 0}, {26, 1, 44, 0, 0}, {18, 2, 17, 0, 0}, {22, 2, 13, 0, 0}},
    {{20, 1, 80, 0, 0}, {18, 2, 32, 0, 0}, {26, 2, 24, 0, 0}, {16, 4, 9, 0, 0}},
    {{26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 16}, {22, 2, 11, 2, 12}},
    {{18, 2, 68, 0, 0}, {16, 4, 27, 0, 0}, {24, 4, 19, 0, 0}, {28, 4, 15, 0, 0}},
    {{20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 15}, {26, 4, 13, 1, 14}},
    {{24, 2, 97, 0, 0}, {22, 2, 38, 2, 39}, {22, 4, 18, 2, 19}, {26, 4, 14, 2, 15}},
    {{30, 2, 116, 0, 0}, {22, 3, 36, 2, 37}, {20, 4, 16, 4, 17}, {24, 4, 12, 4, 13}},
    {{18, 2, 68, 2, 69}, {26, 4, 43, 1, 44}, {24, 6, 19, 2, 20}, {28, 6, 15, 2, 16}},
    {{20, 4, 81, 0, 0}, {30, 1, 50, 4, 51}, {28, 4, 22, 4, 23}, {24, 3, 12, 8, 13}},
    {{24, 2, 92, 2, 93}, {22, 6, 36, 2, 37}, {26, 4, 20, 6, 21}, {28, 7, 14, 4, 15}},
    {{26, 4, 107, 0, 0}, {22, 8, 37, 1, 38}, {24, 8, 20, 4, 21}, {22, 12, 11, 4, 12}},
    {{30, 3, 115, 1, 116}, {24, 4, 40, 5, 41}, {20, 11, 16, 5, 17}, {24, 11, 12, 5, 13}},
    {{22, 5, 87, 1, 88}, {24, 5, 41, 5, 42}, {30, 5, 24, 7, 25}, {24, 11, 12, 7, 13}},
    {{24, 5, 98, 1, 99}, {28, 7, 45, 3, 46}, {24, 15, 19, 2, 20}, {30, 3, 15, 13, 16}},
    {{28, 1, 107, 5, 108}, {28, 10, 46, 1, 47}, {28, 1, 22, 15, 23}, {28, 2, 14, 17, 15}},
    {{30, 5, 120, 1, 121}, {26, 9, 43, 4, 44}, {28, 17, 22, 1, 23}, {28, 2, 14, 19, 15}},
    {{28, 3, 113, 4, 114}, {26, 3, 44, 11, 45}, {26, 17, 21, 4, 22}, {26, 9, 13, 16, 14}},
    {{28, 3, 107, 5, 108}, {26, 3, 41, 13, 42}, {30, 15, 24, 5, 25}, {28, 15, 15, 10, 16}},
    {{28, 4, 116, 4, 117}, {26, 17, 42, 0, 0}, {28, 17, 22, 6, 23}, {30, 19, 16, 6, 17}},
    {{28, 2, 111, 7, 112}, {28, 17, 46, 0, 0}, {30, 7, 24, 16, 25}, {24, 34, 13, 0, 0}},
    {{30, 4, 121, 5, 122}, {28, 4, 47, 14, 48}, {30, 11, 24, 14, 25}, {30, 16, 15, 14, 16}},
    {{30, 6, 117, 4, 118}, {28, 6, 45, 14, 46}, {30, 11, 24, 16, 25}, {30, 30, 16, 2, 17}},
    {{26, 8, 106, 4, 107}, {28, 8, 47, 13, 48}, {30, 7, 24, 22, 25}, {30, 22, 15, 13, 16}},
    {{28, 10, 114, 2, 115}, {28, 19, 46, 4, 47}, {28, 28, 22, 6, 23}, {30, 33, 16, 4, 17}},
    {{30, 8, 122, 4, 123}, {28, 22, 45, 3, 46}, {30, 8, 23, 26, 24}, {30, 12, 15, 28, 16}},
    {{30, 3, 117, 10, 118}, {28, 3, 45, 23, 46}, {30, 4, 24, 31, 25}, {30, 11, 15, 31, 16}},
    {{30, 7, 116, 7, 117}, {28, 21, 45, 7, 46}, {30, 1, 23, 37, 24}, {30, 19, 15, 26, 16}},
    {{30, 5, 115, 10, 116}, {28, 19, 47, 10, 48}, {30, 15, 24, 25, 25}, {30, 23, 15, 25, 16}},
    {{30, 13, 115, 3, 116}, {28, 2, 46, 29, 47}, {30, 42, 24, 1, 25}, {30, 23, 15, 28, 16}},
    {{30, 17, 115, 0, 0}, {28, 10, 46, 23, 47}, {30, 10, 24, 35, 25}, {30, 19, 15, 35, 16}},
    {{30, 17, 115, 1, 116}, {28, 14, 46, 21, 47}, {30, 29, 24, 19, 25}, {30, 11, 15, 46, 16}},
    {{30, 13, 115, 6, 116}, {28, 14, 46, 23, 47}, {30, 44, 24, 7, 25}, {30, 59, 16, 1, 17}},
    {{30, 12, 121, 7, 122}, {28, 12, 47, 26, 48}, {30, 39, 24, 14, 25}, {30, 22, 15, 41, 16}},
    {{30, 6, 121, 14, 122}, {28, 6, 47, 34, 48}, {30, 46, 24, 10, 25}, {30, 2, 15, 64, 16}},
    {{30, 17, 122, 4, 123}, {28, 29, 46, 14, 47}, {30, 49, 24, 10, 25}, {30, 24, 15, 46, 16}},
    {{30, 4, 122, 18, 123}, {28, 13, 46, 32, 47}, {30, 48, 24, 14, 25}, {30, 42, 15, 32, 16}},
    {{30, 20, 117, 4, 118}, {28, 40, 47, 7, 48}, {30, 43, 24, 22, 25}, {30, 10, 15, 67, 16}},
    {{30, 19, 118, 6, 119}, {28, 18, 47, 31, 48}, {30, 34, 24, 34, 25}, {30, 20, 15, 61, 16}},
};

std::unique_ptr<TECBlocks> MakeLayout(const TLayoutRow& Row) {
    auto First = std::make_unique<TECB>(Row.Blocks1, Row.Data1);
    // Row {26, 1, 108, 0, 0} stops here with one group; {18, 2, 15, 2, 16} goes on and gets two.
    if (Row.Blocks2 == 0) {
        return std::make_unique<TECBlocks>(Row.ECPerBlock, std::move(First));
    }
    return std::make_unique<TECBlocks>(Row.ECPerBlock, std::move(First),
                                       std::make_unique<TECB>(Row.Blocks2, Row.Data2));
}

// Row {18, 2, 15, 2, 16} gives 2 * 15 + 2 * 16 = 62. An absent second group adds 0 and needs no
// case of its own.
constexpr int32_t DataCodewords(const TLayoutRow& Row) { return Row.Blocks1 * Row.Data1 + Row.Blocks2 * Row.Data2; }

}  // namespace

// All four pointers must be set: the body reads the first at once, and LevelBlocks dereferences
// whichever one is asked for.
TVersion::TVersion(int32_t Number, std::unique_ptr<TECBlocks> L, std::unique_ptr<TECBlocks> M,
                   std::unique_ptr<TECBlocks> Q, std::unique_ptr<TECBlocks> H)
    : FNumber(Number), FLevelBlocks{std::move(L), std::move(M), std::move(Q), std::move(H)}, FCodewordCount(0) {
    // The parameter L was moved from in the initialiser list and is empty by now, so the layout is
    // reached through the member.
    const TECBlocks& LayoutL = *FLevelBlocks[0];
    for (const auto& Group : LayoutL.Groups()) {
        // Version 5 at level L gives 1 * (108 + 26) = 134. Its Q row gives 2 * (15 + 18) + 2 * (16
        // + 18) = 134 as well: the total belongs to the version, so one level is enough.
        FCodewordCount += Group->BlockCount() * (Group->DataPerBlock() + LayoutL.ECPerBlock());
    }
}

std::unique_ptr<TVersion> TVersion::ForNumber(int32_t Number) {
    // Must come before the lookup, because Number - 1 indexes the table directly.
    if (Number < 1 || Number > 40) {
        return nullptr;
    }
    const auto& Rows = LayoutTable[Number - 1];
    return std::make_unique<TVersion>(Number, MakeLayout(Rows[0]), MakeLayout(Rows[1]), MakeLayout(Rows[2]),
                                      MakeLayout(Rows[3]));
}

// The bit count is rounded up to whole bytes in 64 bits, since adding 7 to a count near the
// int32_t limit would overflow.
std::unique_ptr<TVersion> TVersion::SmallestFitting(int32_t BitCount, const TErrorCorrectionLevel& Level) {
    // Capacities come straight from the table, so only the version returned is built.
    const int64_t NeededBytes = (static_cast<int64_t>(BitCount) + 7) / 8;
    // Going upwards makes the first hit the smallest version. At level L, 152 bits need 19 bytes
    // and fit version 1; 153 bits need 20 and move on to version 2, which holds 34. A count of 0
    // gives version 1.
    for (int32_t Number = 1; Number <= 40; ++Number) {
        if (DataCodewords(LayoutTable[Number - 1][Level.LayoutIndex()]) >= NeededBytes) {
            return ForNumber(Number);
        }
    }
    // Even version 40 is too small; at level L that means more than 2956 codewords, or 23648 bits.
    return nullptr;
}

}  // namespace kavrel
