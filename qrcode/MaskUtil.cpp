/*
 * Scores a finished matrix of light and dark modules by four rules, each of which reads the cells
 * afresh and returns its own sum. No state is kept between calls, so the rules may run in any
 * order. Runs and finder-like patterns are sought along rows and columns, uniform blocks in 2 × 2
 * windows, and the dark share is reduced to a count that BalanceOf scores.
 */
#include "qrcode/MaskUtil.h"

#include <cmath>

namespace kavrel {

namespace {

constexpr int32_t RunWeight = 3;
constexpr int32_t BlockWeight = 3;
constexpr int32_t FinderLikeWeight = 40;

// Dark-light-dark-dark-dark-light-dark: a finder pattern's 1:1:3:1:1 at one module per unit.
constexpr uint8_t FinderLike[7] = {1, 0, 1, 1, 1, 0, 1};

}  // namespace

int32_t TMaskUtil::RunPenalty(const TByteMatrix& Matrix) {
    return LinePenalty(Matrix, true) + LinePenalty(Matrix, false);
}

int32_t TMaskUtil::LinePenalty(const TByteMatrix& Matrix, bool Horizontal) {
    const T2DByteArray& Cells = Matrix.Cells();
    const int32_t Lines = Horizontal ? Matrix.Height() : Matrix.Width();
    const int32_t Length = Horizontal ? Matrix.Width() : Matrix.Height();
    int32_t Penalty = 0;
    for (int32_t Line = 0; Line < Lines; ++Line) {
        // No cell can hold -1, so the first cell of a line opens a new run and nothing carries
        // over from the line before.
        int32_t Previous = -1;
        int32_t Count = 0;
        for (int32_t i = 0; i < Length; ++i) {
            const int32_t Value = Horizontal ? Cells[Line][i] : Cells[i][Line];
            if (Value == Previous) {
                ++Count;
                // Scoring as the run grows needs no check at the line's end: a run of 7 gives 3 +
                // 1 + 1 = 5.
                if (Count == 5) {
                    Penalty += RunWeight;
                } else if (Count > 5) {
                    ++Penalty;
                }
            } else {
                Count = 1;
                Previous = Value;
            }
        }
    }
    return Penalty;
}

int32_t TMaskUtil::BlockPenalty(const TByteMatrix& Matrix) {
    const T2DByteArray& Cells = Matrix.Cells();
    int32_t Penalty = 0;
    // Stopping one short of the last row and column keeps the neighbours inside. A uniform 3 × 3
    // area holds four windows and adds 12.
    for (int32_t Y = 0; Y + 1 < Matrix.Height(); ++Y) {
        for (int32_t X = 0; X + 1 < Matrix.Width(); ++X) {
            const uint8_t Value = Cells[Y][X];
            if (Value == Cells[Y][X + 1] && Value == Cells[Y + 1][X] && Value == Cells[Y + 1][X + 1]) {
                Penalty += BlockWeight;
            }
        }
    }
    return Penalty;
}

namespace {

// Whether the Count cells from (X, Y) in steps of (DX, DY) read Pattern.
bool Matches(const T2DByteArray& Cells, int32_t X, int32_t Y, int32_t DX, int32_t DY, const uint8_t* Pattern,
             int32_t Count) {
    for (int32_t i = 0; i < Count; ++i) {
        if (Cells[Y + i * DY][X + i * DX] != Pattern[i]) {
            return false;
        }
    }
    return true;
}

constexpr uint8_t FourLight[4] = {0, 0, 0, 0};

// One finder-like pattern starting at Start along a line of Length cells, light on either side within the line.
bool IsFinderLikeAt(const T2DByteArray& Cells, int32_t X, int32_t Y, int32_t DX, int32_t DY, int32_t Start,
                    int32_t Length) {
    // The length test comes first because Matches checks no bounds. On a line of 21 cells the last
    // start that fits is 14.
    if (Start + 6 >= Length || !Matches(Cells, X, Y, DX, DY, FinderLike, 7)) {
        return false;
    }
    // Returning here makes a pattern with light cells on both sides count once.
    if (Start + 10 < Length && Matches(Cells, X + 7 * DX, Y + 7 * DY, DX, DY, FourLight, 4)) {
        return true;
    }
    return Start >= 4 && Matches(Cells, X - 4 * DX, Y - 4 * DY, DX, DY, FourLight, 4);
}

}  // namespace

int32_t TMaskUtil::FinderLikePenalty(const TByteMatrix& Matrix) {
    const T2DByteArray& Cells = Matrix.Cells();
    const int32_t W = Matrix.Width();
    const int32_t H = Matrix.Height();
    int32_t Penalty = 0;
    // Each cell is tried as the start of a pattern to the right and of one downwards.
    for (int32_t Y = 0; Y < H; ++Y) {
        for (int32_t X = 0; X < W; ++X) {
            if (IsFinderLikeAt(Cells, X, Y, 1, 0, X, W)) {
                Penalty += FinderLikeWeight;
            }
            if (IsFinderLikeAt(Cells, X, Y, 0, 1, Y, H)) {
                Penalty += FinderLikeWeight;
            }
        }
    }
    return Penalty;
}

int32_t TMaskUtil::BalancePenalty(const TByteMatrix& Matrix) {
    int32_t Dark = 0;
    for (const uint8_t Cell : Matrix.Cells().Bytes()) {
        Dark += Cell == DarkModule ? 1 : 0;
    }
    return BalanceOf(Dark, Matrix.Height() * Matrix.Width());
}

int32_t TMaskUtil::BalanceOf(int32_t Dark, int32_t Total) {
    // An empty matrix scores 0 instead of dividing by zero.
    if (Total == 0) {
        return 0;
    }
    // 80 % dark gives 30 / 50 = 0.6, rounded to 1; exactly 25 % gives 0.5, which goes to 0.
    const double Ratio = static_cast<double>(Dark) / Total;
    // Rounded to nearest with halves to even: the default floating-point rounding mode.
    return static_cast<int32_t>(std::nearbyint(std::fabs(Ratio * 100 - 50) / 50));
}

}  // namespace kavrel
