// The eight data masks and the four penalty rules that judge a masked symbol
// (ISO/IEC 18004, 7.8.2 and 7.8.3). The rules read complete matrices of 0 and 1.
//
// Rules 1 to 3 score with the standard's weights. Rule 4 does not: where N4 adds
// 10 for every full 5 % that the dark share lies away from half, this one adds 1
// when the share lies below 25 % or above 75 %, and nothing otherwise. The rules
// only choose among eight masks that every reader decodes alike; keeping this
// scale keeps each text's mask, and so its symbol, the one Kavrel has always made.
//
// Which form an encode runs: the mask search (MaskSearch.h) scores candidates on
// bit planes, a whole row or column per machine word. The rules on byte matrices
// below are the straightforward form it is checked against in the tests; no
// encode calls them. IsMaskedModule and BalanceOf are shared by both.
#pragma once

#include <cstdint>

#include "qrcode/ByteMatrix.h"

namespace kavrel {

class TMaskUtil {
public:
    TMaskUtil() = default;

    // Whether mask 0..7 inverts the bit laid at column X, row Y (ISO/IEC 18004, Table 10,
    // whose i is the row and j the column).
    static constexpr bool IsMaskedModule(int32_t Mask, int32_t X, int32_t Y) {
        switch (Mask) {
            case 0: return (X + Y) % 2 == 0;
            case 1: return Y % 2 == 0;
            case 2: return X % 3 == 0;
            case 3: return (X + Y) % 3 == 0;
            case 4: return (X / 3 + Y / 2) % 2 == 0;
            case 5: return (X * Y) % 2 + (X * Y) % 3 == 0;
            case 6: return ((X * Y) % 2 + (X * Y) % 3) % 2 == 0;
            case 7: return ((X * Y) % 3 + (X + Y) % 2) % 2 == 0;
            default: return false;
        }
    }

    // Rule 1: each run of L >= 5 equal modules in a row or column adds 3 + (L - 5).
    static int32_t RunPenalty(const TByteMatrix& Matrix);
    static int32_t LinePenalty(const TByteMatrix& Matrix, bool Horizontal);
    // Rule 2: 3 for every 2 × 2 block of one colour, overlapping blocks counted apart.
    static int32_t BlockPenalty(const TByteMatrix& Matrix);
    // Rule 3: 40 for every 1:1:3:1:1 pattern with four light modules inside the symbol
    // on one side, at most once per pattern and direction.
    static int32_t FinderLikePenalty(const TByteMatrix& Matrix);
    // Rule 4: 1 when the dark share lies below 25 % or above 75 %, else 0.
    static int32_t BalancePenalty(const TByteMatrix& Matrix);
    // Rule 4 from the count of dark cells among Total.
    static int32_t BalanceOf(int32_t Dark, int32_t Total);
};

}  // namespace kavrel
