#include "qrcode/MaskSearch.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"

namespace kavrel {

namespace {

// One row or column of a symbol, N words wide: module i is bit (i mod 64) of word (i div 64).
template <size_t N>
struct TLine {
    std::array<uint64_t, N> Words{};

    void Set(int32_t I) { Words[static_cast<size_t>(I) >> 6] |= uint64_t{1} << (I & 63); }
    void Assign(int32_t I, bool Value)
    {
        const uint64_t Bit = uint64_t{1} << (I & 63);
        uint64_t& Word = Words[static_cast<size_t>(I) >> 6];
        Word = Value ? Word | Bit : Word & ~Bit;
    }
    bool Get(int32_t I) const { return (Words[static_cast<size_t>(I) >> 6] >> (I & 63)) & 1U; }
    bool Any() const
    {
        uint64_t All = 0;
        for (const uint64_t Word : Words) {
            All |= Word;
        }
        return All != 0;
    }
};

template <size_t N>
TLine<N> operator&(const TLine<N>& A, const TLine<N>& B)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = A.Words[i] & B.Words[i];
    }
    return R;
}

template <size_t N>
TLine<N> operator|(const TLine<N>& A, const TLine<N>& B)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = A.Words[i] | B.Words[i];
    }
    return R;
}

template <size_t N>
TLine<N> operator^(const TLine<N>& A, const TLine<N>& B)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = A.Words[i] ^ B.Words[i];
    }
    return R;
}

template <size_t N>
TLine<N> operator~(const TLine<N>& A)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = ~A.Words[i];
    }
    return R;
}

// Module i of the result is module i + K of A (K = 1..63): the line seen K modules further on.
template <size_t N>
TLine<N> Ahead(const TLine<N>& A, int32_t K)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = A.Words[i] >> K;
        if (i + 1 < N) {
            R.Words[i] |= A.Words[i + 1] << (64 - K);
        }
    }
    return R;
}

// Module i of the result is module i - K of A (K = 1..63), zero for i < K.
template <size_t N>
TLine<N> Behind(const TLine<N>& A, int32_t K)
{
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = A.Words[i] << K;
        if (i > 0) {
            R.Words[i] |= A.Words[i - 1] >> (64 - K);
        }
    }
    return R;
}

// Set bits of a word, written out because the baseline x86-64 target has no popcount instruction.
int32_t CountBits(uint64_t X)
{
    X = X - ((X >> 1) & 0x5555555555555555ULL);
    X = (X & 0x3333333333333333ULL) + ((X >> 2) & 0x3333333333333333ULL);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int32_t>((X * 0x0101010101010101ULL) >> 56);
}

template <size_t N>
int32_t Count(const TLine<N>& A)
{
    int32_t Total = 0;
    for (const uint64_t Word : A.Words) {
        Total += CountBits(Word);
    }
    return Total;
}

// Transposes a 64 × 64 bit block in place: bit c of word r moves to bit r of word c.
void Transpose64(std::array<uint64_t, 64>& Block)
{
    uint64_t Mask = 0x00000000FFFFFFFFULL;
    for (int32_t J = 32; J != 0; J >>= 1, Mask ^= Mask << J) {
        for (int32_t K = 0; K < 64; K = ((K | J) + 1) & ~J) {
            const uint64_t T = ((Block[K] >> J) ^ Block[K | J]) & Mask;
            Block[K] ^= T << J;
            Block[K | J] ^= T;
        }
    }
}

// Modules From .. To - 1 set.
template <size_t N>
TLine<N> Span(int32_t From, int32_t To)
{
    TLine<N> R;
    for (int32_t i = std::max(From, 0); i < To; ++i) {
        R.Set(i);
    }
    return R;
}

// Where the rules may start a pattern along a line of the symbol's side.
template <size_t N>
struct TRuleSpans {
    explicit TRuleSpans(int32_t Width)
        : Pairs(Span<N>(0, Width - 1)),
          FinderStarts(Span<N>(0, Width - 6)),
          LightAfter(Span<N>(0, Width - 10)),
          LightBefore(Span<N>(4, Width))
    {
    }

    TLine<N> Pairs;         // a module and the next both inside
    TLine<N> FinderStarts;  // seven modules inside
    TLine<N> LightAfter;    // the pattern and four more inside
    TLine<N> LightBefore;   // four modules inside before the pattern
};

// Rule 1 along one line: a run of L >= 5 equal modules scores L - 2, that is 3 + (L - 5):
// it covers L - 4 windows of five equal modules, and each run adds 2 at its first window.
template <size_t N>
int32_t RunScore(const TLine<N>& Line, const TRuleSpans<N>& Spans)
{
    const TLine<N> Same = ~(Line ^ Ahead(Line, 1)) & Spans.Pairs;
    const TLine<N> Five = Same & Ahead(Same, 1) & Ahead(Same, 2) & Ahead(Same, 3);
    const TLine<N> Starts = Five & ~Behind(Five, 1);
    return Count(Five) + 2 * Count(Starts);
}

// Rule 2 for the blocks whose top row is Upper.
template <size_t N>
int32_t BlockScore(const TLine<N>& Upper, const TLine<N>& Lower, const TRuleSpans<N>& Spans)
{
    const TLine<N> Across = ~(Upper ^ Ahead(Upper, 1));
    const TLine<N> Down = ~(Upper ^ Lower);
    return 3 * Count(Across & Down & Ahead(Down, 1) & Spans.Pairs);
}

// Rule 3 along one line: 1011101 with four light modules after it or, failing that, before it.
template <size_t N>
int32_t FinderScore(const TLine<N>& Line, const TRuleSpans<N>& Spans)
{
    const TLine<N> Light = ~Line;
    const TLine<N> Pattern = Line & Ahead(Light, 1) & Ahead(Line, 2) & Ahead(Line, 3) & Ahead(Line, 4)
        & Ahead(Light, 5) & Ahead(Line, 6) & Spans.FinderStarts;
    if (!Pattern.Any()) {
        return 0;
    }
    const TLine<N> After = Ahead(Light, 7) & Ahead(Light, 8) & Ahead(Light, 9) & Ahead(Light, 10) & Spans.LightAfter;
    const TLine<N> Before = Behind(Light, 1) & Behind(Light, 2) & Behind(Light, 3) & Behind(Light, 4) & Spans.LightBefore;
    return 40 * Count(Pattern & (After | Before));
}

// Rule 4, computed exactly as on the byte matrix.
int32_t BalanceScore(int32_t Dark, int32_t Total)
{
    const double Ratio = static_cast<double>(Dark) / Total;
    return static_cast<int32_t>(std::nearbyint(std::fabs(Ratio * 100 - 50) / 50));
}

// Every mask pattern repeats every 6 columns and every 12 rows. One word of a line's
// pattern: Period modules evaluated from module First on, then doubled to fill the word.
uint64_t PatternWord(int32_t Mask, bool AlongRow, int32_t Line, int32_t First, int32_t Period)
{
    uint64_t Word = 0;
    for (int32_t k = 0; k < Period; ++k) {
        const int32_t Position = First + k;
        const bool Masked = AlongRow ? TMaskUtil::IsMaskedModule(Mask, Position, Line)
                                     : TMaskUtil::IsMaskedModule(Mask, Line, Position);
        Word |= static_cast<uint64_t>(Masked) << k;
    }
    for (int32_t Filled = Period; Filled < 64; Filled *= 2) {
        Word |= Word << Filled;
    }
    return Word;
}

constexpr int32_t RowPeriod = 12;
constexpr int32_t ColumnPeriod = 6;

template <size_t N>
class TPlanes {
public:
    TPlanes(const TByteMatrix& Layout, const TBitArray& Bits)
        : FWidth(Layout.Width()),
          FSpans(FWidth),
          FFixed(2 * static_cast<size_t>(FWidth)),
          FData(FFixed.size()),
          FSlots(FFixed.size()),
          FCandidate(FFixed.size())
    {
        const T2DByteArray& Cells = Layout.Cells();
        for (int32_t Y = 0; Y < FWidth; ++Y) {
            const uint8_t* Row = Cells[Y].data();
            for (int32_t X = 0; X < FWidth; ++X) {
                const uint64_t Bit = uint64_t{1} << (X & 63);
                FFixed[Y].Words[static_cast<size_t>(X) >> 6] |= Row[X] == 1 ? Bit : 0;
                FSlots[Y].Words[static_cast<size_t>(X) >> 6] |= Row[X] == 255 ? Bit : 0;
            }
        }
        int32_t BitIndex = 0;
        const int32_t Size = Bits.Size();
        TMatrixUtil::WalkDataCells(FWidth, [&](int32_t X, int32_t Y) {
            if (Cells[Y][X] != 255) {
                return;
            }
            if (BitIndex < Size && Bits.BitAt(BitIndex)) {
                FData[Y].Set(X);
            }
            ++BitIndex;
        });
        TransposeRows(FFixed);
        TransposeRows(FSlots);
        TransposeRows(FData);
        for (int32_t i = 0; i < 15; ++i) {
            FFormatCells[i] = TMatrixUtil::FormatInfoCellsOf(i, FWidth);
        }
    }

    // Lays the candidate of Mask, with format word FormatWord (bit i for format bit i).
    void Build(int32_t Mask, uint32_t FormatWord)
    {
        std::array<TLine<N>, RowPeriod> RowPatterns;
        for (int32_t Y = 0; Y < RowPeriod; ++Y) {
            for (size_t j = 0; j < N; ++j) {
                RowPatterns[Y].Words[j] = PatternWord(Mask, true, Y, 64 * static_cast<int32_t>(j), ColumnPeriod);
            }
        }
        std::array<TLine<N>, ColumnPeriod> ColumnPatterns;
        for (int32_t X = 0; X < ColumnPeriod; ++X) {
            for (size_t j = 0; j < N; ++j) {
                ColumnPatterns[X].Words[j] = PatternWord(Mask, false, X, 64 * static_cast<int32_t>(j), RowPeriod);
            }
        }
        for (int32_t i = 0; i < FWidth; ++i) {
            Lay(Row(i), RowPatterns[i % RowPeriod]);
            Lay(Column(i), ColumnPatterns[i % ColumnPeriod]);
        }
        for (int32_t i = 0; i < 15; ++i) {
            const bool Bit = (FormatWord >> i) & 1U;
            const TMatrixUtil::TCellPair& Cells = FFormatCells[i];
            AssignBoth(Cells.X1, Cells.Y1, Bit);
            AssignBoth(Cells.X2, Cells.Y2, Bit);
        }
    }

    // The total penalty of the candidate last built.
    int32_t Penalty() const
    {
        int32_t Score = 0;
        int32_t Dark = 0;
        for (int32_t i = 0; i < FWidth; ++i) {
            const TLine<N>& R = FCandidate[Row(i)];
            const TLine<N>& C = FCandidate[Column(i)];
            Score += RunScore(R, FSpans) + RunScore(C, FSpans) + FinderScore(R, FSpans) + FinderScore(C, FSpans);
            if (i + 1 < FWidth) {
                Score += BlockScore(R, FCandidate[Row(i + 1)], FSpans);
            }
            Dark += Count(R);
        }
        return Score + BalanceScore(Dark, FWidth * FWidth);
    }

    // Writes the candidate last built into every cell of Matrix.
    void CopyTo(TByteMatrix& Matrix) const
    {
        for (int32_t Y = 0; Y < FWidth; ++Y) {
            const TLine<N>& R = FCandidate[Row(Y)];
            for (int32_t X = 0; X < FWidth; ++X) {
                Matrix.SetCell(X, Y, R.Get(X));
            }
        }
    }

private:
    // Rows come first in each plane, then columns.
    static size_t Row(int32_t Y) { return static_cast<size_t>(Y); }
    size_t Column(int32_t X) const { return static_cast<size_t>(FWidth + X); }

    // Fills the column half of a plane from its row half.
    void TransposeRows(std::vector<TLine<N>>& Plane) const
    {
        std::array<uint64_t, 64> Block;
        for (size_t RowWord = 0; RowWord < N; ++RowWord) {
            for (size_t ColumnWord = 0; ColumnWord < N; ++ColumnWord) {
                for (int32_t r = 0; r < 64; ++r) {
                    const int32_t Y = static_cast<int32_t>(64 * RowWord) + r;
                    Block[r] = Y < FWidth ? Plane[Row(Y)].Words[ColumnWord] : 0;
                }
                Transpose64(Block);
                for (int32_t c = 0; c < 64; ++c) {
                    const int32_t X = static_cast<int32_t>(64 * ColumnWord) + c;
                    if (X < FWidth) {
                        Plane[Column(X)].Words[RowWord] = Block[c];
                    }
                }
            }
        }
    }

    void AssignBoth(int32_t X, int32_t Y, bool Value)
    {
        FCandidate[Row(Y)].Assign(X, Value);
        FCandidate[Column(X)].Assign(Y, Value);
    }

    void Lay(size_t Line, const TLine<N>& Pattern)
    {
        FCandidate[Line] = FFixed[Line] | ((FData[Line] ^ Pattern) & FSlots[Line]);
    }

    int32_t FWidth;
    TRuleSpans<N> FSpans;
    std::vector<TLine<N>> FFixed;      // dark function, format and version modules
    std::vector<TLine<N>> FData;       // data bits as laid, before masking
    std::vector<TLine<N>> FSlots;      // the data cells
    std::vector<TLine<N>> FCandidate;  // the candidate being scored
    std::array<TMatrixUtil::TCellPair, 15> FFormatCells{};
};

uint32_t FormatWordOf(const TErrorCorrectionLevel& Level, int32_t Mask)
{
    TMatrixUtil Builder;
    TBitArray Bits;
    Builder.MakeFormatWord(Level, Mask, Bits);
    uint32_t Word = 0;
    for (int32_t i = 0; i < Bits.Size(); ++i) {
        Word = (Word << 1) | (Bits.BitAt(i) ? 1U : 0U);
    }
    return Word;
}

template <size_t N>
int32_t Search(const TBitArray& Bits, const TErrorCorrectionLevel& Level, TByteMatrix& Layout)
{
    TPlanes<N> Planes(Layout, Bits);
    int32_t BestPenalty = std::numeric_limits<int32_t>::max();
    int32_t BestMask = 0;
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        Planes.Build(Mask, FormatWordOf(Level, Mask));
        const int32_t Penalty = Planes.Penalty();
        if (Penalty < BestPenalty) {
            BestPenalty = Penalty;
            BestMask = Mask;
        }
    }
    Planes.Build(BestMask, FormatWordOf(Level, BestMask));
    Planes.CopyTo(Layout);
    return BestMask;
}

}  // namespace

int32_t SearchMasks(const TBitArray& Bits, const TErrorCorrectionLevel& Level, TByteMatrix& Layout)
{
    // As few words per line as the side needs: versions 1-11 fit one, 12-27 two, 28-40 three.
    const int32_t Width = Layout.Width();
    if (Width <= 64) {
        return Search<1>(Bits, Level, Layout);
    }
    if (Width <= 128) {
        return Search<2>(Bits, Level, Layout);
    }
    return Search<3>(Bits, Level, Layout);
}

}  // namespace kavrel
