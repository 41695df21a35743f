#include "qrcode/MaskSearch.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <functional>
#include <limits>

#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"

namespace kavrel {

namespace {

// One row or column of a symbol, N words wide: module i is bit (i mod 64) of word (i div 64).
template <size_t N>
struct TLine {
    std::array<uint64_t, N> Words{};

    void Set(int32_t I) { Words[static_cast<size_t>(I) >> 6] |= uint64_t{1} << (I & 63); }
    void Assign(int32_t I, bool Value) {
        const uint64_t Bit = uint64_t{1} << (I & 63);
        uint64_t& Word = Words[static_cast<size_t>(I) >> 6];
        Word = Value ? Word | Bit : Word & ~Bit;
    }
    bool Get(int32_t I) const { return (Words[static_cast<size_t>(I) >> 6] >> (I & 63)) & 1U; }
    bool Any() const {
        uint64_t All = 0;
        for (const uint64_t Word : Words) {
            All |= Word;
        }
        return All != 0;
    }
};

template <size_t N, typename TOperation>
TLine<N> WordByWord(const TLine<N>& A, const TLine<N>& B, TOperation Operation) {
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = Operation(A.Words[i], B.Words[i]);
    }
    return R;
}

template <size_t N>
TLine<N> operator&(const TLine<N>& A, const TLine<N>& B) {
    return WordByWord(A, B, std::bit_and<>());
}

template <size_t N>
TLine<N> operator|(const TLine<N>& A, const TLine<N>& B) {
    return WordByWord(A, B, std::bit_or<>());
}

template <size_t N>
TLine<N> operator^(const TLine<N>& A, const TLine<N>& B) {
    return WordByWord(A, B, std::bit_xor<>());
}

template <size_t N>
TLine<N> operator~(const TLine<N>& A) {
    TLine<N> R;
    for (size_t i = 0; i < N; ++i) {
        R.Words[i] = ~A.Words[i];
    }
    return R;
}

// Module i of the result is module i + K of A (K = 1..63): the line seen K modules further on.
template <size_t N>
TLine<N> Ahead(const TLine<N>& A, int32_t K) {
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
TLine<N> Behind(const TLine<N>& A, int32_t K) {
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
int32_t CountBits(uint64_t X) {
    X = X - ((X >> 1) & 0x5555555555555555ULL);
    X = (X & 0x3333333333333333ULL) + ((X >> 2) & 0x3333333333333333ULL);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int32_t>((X * 0x0101010101010101ULL) >> 56);
}

template <size_t N>
int32_t Count(const TLine<N>& A) {
    int32_t Total = 0;
    for (const uint64_t Word : A.Words) {
        Total += CountBits(Word);
    }
    return Total;
}

// Transposes a 64 × 64 bit block in place: bit c of word r moves to bit r of word c.
// When only the first 32 rows hold bits and only the first 32 columns are wanted, the
// quarter swap is left out and the lower half of the block never touched.
void Transpose64(std::array<uint64_t, 64>& Block, bool LowQuarterOnly) {
    const int32_t Rows = LowQuarterOnly ? 32 : 64;
    uint64_t Mask = LowQuarterOnly ? 0x0000FFFF0000FFFFULL : 0x00000000FFFFFFFFULL;
    for (int32_t J = Rows / 2; J != 0; J >>= 1, Mask ^= Mask << J) {
        for (int32_t K = 0; K < Rows; K = ((K | J) + 1) & ~J) {
            const uint64_t T = ((Block[K] >> J) ^ Block[K | J]) & Mask;
            Block[K] ^= T << J;
            Block[K | J] ^= T;
        }
    }
}

// Modules From .. To - 1 set.
template <size_t N>
TLine<N> Span(int32_t From, int32_t To) {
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
          LightBefore(Span<N>(4, Width)) {}

    TLine<N> Pairs;         // a module and the next both inside
    TLine<N> FinderStarts;  // seven modules inside
    TLine<N> LightAfter;    // the pattern and four more inside
    TLine<N> LightBefore;   // four modules inside before the pattern
};

// Rule 1 along one line: a run of L >= 5 equal modules scores L - 2, that is 3 + (L - 5):
// it covers L - 4 windows of five equal modules, and each run adds 2 at its first window.
template <size_t N>
[[gnu::always_inline]] inline int32_t RunScore(const TLine<N>& Line, const TRuleSpans<N>& Spans) {
    const TLine<N> Same = ~(Line ^ Ahead(Line, 1)) & Spans.Pairs;
    const TLine<N> Five = Same & Ahead(Same, 1) & Ahead(Same, 2) & Ahead(Same, 3);
    const TLine<N> Starts = Five & ~Behind(Five, 1);
    return Count(Five) + 2 * Count(Starts);
}

// Rule 2 for the blocks whose top row is Upper.
template <size_t N>
[[gnu::always_inline]] inline int32_t BlockScore(const TLine<N>& Upper, const TLine<N>& Lower,
                                                 const TRuleSpans<N>& Spans) {
    const TLine<N> Across = ~(Upper ^ Ahead(Upper, 1));
    const TLine<N> Down = ~(Upper ^ Lower);
    return 3 * Count(Across & Down & Ahead(Down, 1) & Spans.Pairs);
}

// Rule 3 along one line: 1011101 with four light modules after it or, failing that, before it.
template <size_t N>
[[gnu::always_inline]] inline int32_t FinderScore(const TLine<N>& Line, const TRuleSpans<N>& Spans) {
    const TLine<N> Light = ~Line;
    const TLine<N> Pattern = Line & Ahead(Light, 1) & Ahead(Line, 2) & Ahead(Line, 3) & Ahead(Line, 4) &
                             Ahead(Light, 5) & Ahead(Line, 6) & Spans.FinderStarts;
    if (!Pattern.Any()) {
        return 0;
    }
    const TLine<N> After = Ahead(Light, 7) & Ahead(Light, 8) & Ahead(Light, 9) & Ahead(Light, 10) & Spans.LightAfter;
    const TLine<N> Before =
        Behind(Light, 1) & Behind(Light, 2) & Behind(Light, 3) & Behind(Light, 4) & Spans.LightBefore;
    return 40 * Count(Pattern & (After | Before));
}

// Every mask pattern repeats every 6 columns and every 12 rows, so each line of a
// pattern is one of a few words, worked out by the compiler: for a row, its row
// modulo 12 and the column its word starts at modulo 6; for a column, the other way round.
constexpr int32_t RowPeriod = 12;
constexpr int32_t ColumnPeriod = 6;
constexpr int32_t MaxWords = 3;

struct TPatternTable {
    // [mask][row mod 12][word]: modules 64 × word .. 64 × word + 63 of the row.
    uint64_t Rows[8][RowPeriod][MaxWords];
    // [mask][column mod 6][word]: modules 64 × word .. of the column.
    uint64_t Columns[8][ColumnPeriod][MaxWords];
};

constexpr TPatternTable MakePatternTable() {
    TPatternTable Table{};
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        for (int32_t Word = 0; Word < MaxWords; ++Word) {
            for (int32_t Bit = 0; Bit < 64; ++Bit) {
                const int32_t Position = 64 * Word + Bit;
                for (int32_t Line = 0; Line < RowPeriod; ++Line) {
                    Table.Rows[Mask][Line][Word] |=
                        static_cast<uint64_t>(TMaskUtil::IsMaskedModule(Mask, Position, Line)) << Bit;
                }
                for (int32_t Line = 0; Line < ColumnPeriod; ++Line) {
                    Table.Columns[Mask][Line][Word] |=
                        static_cast<uint64_t>(TMaskUtil::IsMaskedModule(Mask, Line, Position)) << Bit;
                }
            }
        }
    }
    return Table;
}

constexpr TPatternTable Patterns = MakePatternTable();

constexpr size_t MaxSide = 177;

template <size_t N>
class TPlanes {
    // Rows 0 .. side - 1 first, then columns.
    using TPlane = std::array<TLine<N>, 2 * MaxSide>;

public:
    TPlanes(const TByteMatrix& Layout, const TBitArray& Bits) : FWidth(Layout.Width()), FSpans(FWidth) {
        const T2DByteArray& Cells = Layout.Cells();
        for (int32_t Y = 0; Y < FWidth; ++Y) {
            assert(IsLaidOut(Cells[static_cast<size_t>(Y)]));
            ClassifyRow(Cells[static_cast<size_t>(Y)], FFixed[Row(Y)], FSlots[Row(Y)]);
        }
        int32_t BitIndex = 0;
        const int32_t Size = Bits.Size();
        TMatrixUtil::WalkDataCells(FWidth, [&](int32_t X, int32_t Y) {
            if (Cells[Y][X] != EmptyMarker) {
                return;
            }
            if (BitIndex < Size && Bits.BitAt(BitIndex)) {
                FData[Y].Set(X);
            }
            ++BitIndex;
        });
        // Every bit of the stream has a data cell; the cells beyond it are the remainder bits.
        assert(BitIndex >= Size);
        TransposeRows(FFixed);
        TransposeRows(FSlots);
        TransposeRows(FData);
        for (int32_t i = 0; i < 15; ++i) {
            FFormatCells[i] = TMatrixUtil::FormatInfoCellsOf(i, FWidth);
        }
    }

    // Lays the candidate of Mask, with format word FormatWord (bit i for format bit i).
    void Build(int32_t Mask, uint32_t FormatWord) {
        for (int32_t i = 0; i < FWidth; ++i) {
            Lay(Row(i), Patterns.Rows[Mask][i % RowPeriod]);
            Lay(Column(i), Patterns.Columns[Mask][i % ColumnPeriod]);
        }
        for (int32_t i = 0; i < 15; ++i) {
            const bool Bit = (FormatWord >> i) & 1U;
            const TMatrixUtil::TCellPair& Cells = FFormatCells[i];
            AssignBoth(Cells.X1, Cells.Y1, Bit);
            AssignBoth(Cells.X2, Cells.Y2, Bit);
        }
    }

    // The total penalty of the candidate last built.
    int32_t Penalty() const {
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
        return Score + TMaskUtil::BalanceOf(Dark, FWidth * FWidth);
    }

    // Writes the candidate last built into every cell of Matrix.
    void CopyTo(TByteMatrix& Matrix) const {
        T2DByteArray& Cells = Matrix.Cells();
        for (int32_t Y = 0; Y < FWidth; ++Y) {
            const TLine<N>& R = FCandidate[Row(Y)];
            const std::span<uint8_t> Cell = Cells[static_cast<size_t>(Y)];
            for (int32_t X = 0; X < FWidth; ++X) {
                Cell[static_cast<size_t>(X)] = R.Get(X) ? DarkModule : LightModule;
            }
        }
    }

private:
    // Rows come first in each plane, then columns.
    static size_t Row(int32_t Y) { return static_cast<size_t>(Y); }
    size_t Column(int32_t X) const { return static_cast<size_t>(FWidth + X); }

    // Whether a row of the layout holds only light, dark and empty cells.
    static bool IsLaidOut(std::span<const uint8_t> Cells) {
        return std::all_of(Cells.begin(), Cells.end(), [](uint8_t Cell) {
            return Cell == LightModule || Cell == DarkModule || Cell == EmptyMarker;
        });
    }

    // Dark cells of a laid row into Fixed, empty ones into Slots, eight cells at a time:
    // after the layout a cell holds LightModule (0), DarkModule (1) or EmptyMarker (255), so
    // its top bit marks an empty cell and its low bit one that is dark or empty.
    static void ClassifyRow(std::span<const uint8_t> Cells, TLine<N>& Fixed, TLine<N>& Slots) {
        static_assert(LightModule == 0 && DarkModule == 1 && EmptyMarker == 0xFF);
        constexpr uint64_t LowBits = 0x0101010101010101ULL;
        // Gathers bit 0 of each byte into one byte, byte k to bit k.
        constexpr uint64_t Gather = 0x0102040810204080ULL;
        for (size_t X = 0; X < Cells.size(); X += 8) {
            uint8_t Bytes[8] = {};
            std::memcpy(Bytes, Cells.data() + X, std::min<size_t>(8, Cells.size() - X));
            uint64_t Eight = 0;
            std::memcpy(&Eight, Bytes, 8);
            const uint64_t Empty = (Eight >> 7) & LowBits;
            const uint64_t Dark = (Eight & LowBits) ^ Empty;
            Slots.Words[X >> 6] |= ((Empty * Gather) >> 56) << (X & 63);
            Fixed.Words[X >> 6] |= ((Dark * Gather) >> 56) << (X & 63);
        }
    }

    // Fills the column half of a plane from its row half.
    void TransposeRows(TPlane& Plane) const {
        std::array<uint64_t, 64> Block;
        for (size_t RowWord = 0; RowWord < N; ++RowWord) {
            for (size_t ColumnWord = 0; ColumnWord < N; ++ColumnWord) {
                for (int32_t r = 0; r < 64; ++r) {
                    const int32_t Y = static_cast<int32_t>(64 * RowWord) + r;
                    Block[r] = Y < FWidth ? Plane[Row(Y)].Words[ColumnWord] : 0;
                }
                Transpose64(Block, FWidth <= 32);
                for (int32_t c = 0; c < 64; ++c) {
                    const int32_t X = static_cast<int32_t>(64 * ColumnWord) + c;
                    if (X < FWidth) {
                        Plane[Column(X)].Words[RowWord] = Block[c];
                    }
                }
            }
        }
    }

    void AssignBoth(int32_t X, int32_t Y, bool Value) {
        FCandidate[Row(Y)].Assign(X, Value);
        FCandidate[Column(X)].Assign(Y, Value);
    }

    void Lay(size_t Line, const uint64_t (&Pattern)[MaxWords]) {
        for (size_t j = 0; j < N; ++j) {
            FCandidate[Line].Words[j] =
                FFixed[Line].Words[j] | ((FData[Line].Words[j] ^ Pattern[j]) & FSlots[Line].Words[j]);
        }
    }

    int32_t FWidth;
    TRuleSpans<N> FSpans;
    // The planes live on the stack with the search: an encoding's heap holds only its matrix.
    TPlane FFixed{};      // dark function, format and version modules
    TPlane FData{};       // data bits as laid, before masking
    TPlane FSlots{};      // the data cells
    TPlane FCandidate{};  // the candidate being scored
    std::array<TMatrixUtil::TCellPair, 15> FFormatCells{};
};

// Format words by format code and mask, worked out by the compiler.
constexpr auto FormatWords = [] {
    std::array<std::array<uint32_t, 8>, 4> Words{};
    for (int32_t Code = 0; Code < 4; ++Code) {
        for (int32_t Mask = 0; Mask < 8; ++Mask) {
            Words[Code][Mask] = TMatrixUtil::FormatWordValue(Code, Mask);
        }
    }
    return Words;
}();

template <size_t N>
int32_t Search(const TBitArray& Bits, const TErrorCorrectionLevel& Level, TByteMatrix& Layout) {
    TPlanes<N> Planes(Layout, Bits);
    const std::array<uint32_t, 8>& Words = FormatWords[Level.FormatCode() & 3];
    int32_t BestPenalty = std::numeric_limits<int32_t>::max();
    int32_t BestMask = 0;
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        Planes.Build(Mask, Words[Mask]);
        const int32_t Penalty = Planes.Penalty();
        if (Penalty < BestPenalty) {
            BestPenalty = Penalty;
            BestMask = Mask;
        }
    }
    Planes.Build(BestMask, Words[BestMask]);
    Planes.CopyTo(Layout);
    return BestMask;
}

}  // namespace

int32_t SearchMasks(const TBitArray& Bits, const TErrorCorrectionLevel& Level, TByteMatrix& Layout) {
    // As few words per line as the side needs: versions 1-11 fit one, 12-27 two, 28-40 three.
    const int32_t Width = Layout.Width();
    assert(Layout.Height() == Width && Width >= 21 && Width <= static_cast<int32_t>(MaxSide) && (Width - 17) % 4 == 0);
    if (Width <= 64) {
        return Search<1>(Bits, Level, Layout);
    }
    if (Width <= 128) {
        return Search<2>(Bits, Level, Layout);
    }
    return Search<3>(Bits, Level, Layout);
}

}  // namespace kavrel
