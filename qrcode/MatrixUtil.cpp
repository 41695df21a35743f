/*
 * Builds a whole symbol in a square matrix by laying its parts in a fixed order over cells first
 * marked empty. That marker ties the steps together: finder, separator and alignment patterns
 * refuse a taken cell, timing patterns skip it, and the data stream flows into whatever is still
 * empty. Format and version words are built as bit arrays and written without that check. A step
 * that meets a conflict sets FFailed and the build goes on, so the matrix may be incomplete when
 * the flag is set.
 */
#include "qrcode/MatrixUtil.h"

#include <cassert>

#include "qrcode/MaskUtil.h"

namespace kavrel {

namespace {

// Position detection pattern, 7 × 7 (ISO/IEC 18004, 6.3.3).
constexpr int32_t FinderPatternBits[7][7] = {
    {1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 0, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1},
};

// Alignment pattern, 5 × 5 (ISO/IEC 18004, 6.3.6).
constexpr int32_t AlignmentPatternBits[5][5] = {
    {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1},
};

constexpr int32_t HorizontalSeparatorLength = 8;
constexpr int32_t VerticalSeparatorLength = 7;

// Row/column coordinates of the alignment pattern centres (ISO/IEC 18004, Annex E), by version.
constexpr int32_t AlignmentCentreTable[40][7] = {
    {-1, -1, -1, -1, -1, -1, -1},   {6, 18, -1, -1, -1, -1, -1},    {6, 22, -1, -1, -1, -1, -1},
    {6, 26, -1, -1, -1, -1, -1},    {6, 30, -1, -1, -1, -1, -1},    {6, 34, -1, -1, -1, -1, -1},
    {6, 22, 38, -1, -1, -1, -1},    {6, 24, 42, -1, -1, -1, -1},    {6, 26, 46, -1, -1, -1, -1},
    {6, 28, 50, -1, -1, -1, -1},    {6, 30, 54, -1, -1, -1, -1},    {6, 32, 58, -1, -1, -1, -1},
    {6, 34, 62, -1, -1, -1, -1},    {6, 26, 46, 66, -1, -1, -1},    {6, 26, 48, 70, -1, -1, -1},
    {6, 26, 50, 74, -1, -1, -1},    {6, 30, 54, 78, -1, -1, -1},    {6, 30, 56, 82, -1, -1, -1},
    {6, 30, 58, 86, -1, -1, -1},    {6, 34, 62, 90, -1, -1, -1},    {6, 28, 50, 72, 94, -1, -1},
    {6, 26, 50, 74, 98, -1, -1},    {6, 30, 54, 78, 102, -1, -1},   {6, 28, 54, 80, 106, -1, -1},
    {6, 32, 58, 84, 110, -1, -1},   {6, 30, 58, 86, 114, -1, -1},   {6, 34, 62, 90, 118, -1, -1},
    {6, 26, 50, 74, 98, 122, -1},   {6, 30, 54, 78, 102, 126, -1},  {6, 26, 52, 78, 104, 130, -1},
    {6, 30, 56, 82, 108, 134, -1},  {6, 34, 60, 86, 112, 138, -1},  {6, 30, 58, 86, 114, 142, -1},
    {6, 34, 62, 90, 118, 146, -1},  {6, 30, 54, 78, 102, 126, 150}, {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158}, {6, 32, 58, 84, 110, 136, 162}, {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
};

// Cells (x, y) of the first copy of the format word; entry i takes bit i. Row 6 and
// column 6 belong to the timing patterns.
constexpr int32_t FormatInfoCells[15][2] = {
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
    {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8},
};

}  // namespace

void TMatrixUtil::BuildSymbolMatrix(const TBitArray& DataBits, const TErrorCorrectionLevel& Level, int32_t Version,
                                    int32_t Mask, TByteMatrix& Matrix) {
    // Later steps depend on this reset: modules left from an earlier build would count as taken.
    FillEmpty(Matrix);
    LayFunctionPatterns(Version, Matrix);
    LayFormatInfo(Level, Mask, Matrix);
    LayVersionInfo(Version, Matrix);
    // Data goes last, since it fills every cell still empty and would otherwise take those of the
    // format and version words.
    LayDataBits(DataBits, Mask, Matrix);
}

void TMatrixUtil::FillEmpty(TByteMatrix& Matrix) { Matrix.Fill(EmptyMarker); }

void TMatrixUtil::LayFunctionPatterns(int32_t Version, TByteMatrix& Matrix) {
    LayFinderPatterns(Matrix);
    LayDarkModule(Matrix);
    LayAlignmentPatterns(Version, Matrix);
    // Timing must follow alignment: timing modules on row and column 6 would make the alignment
    // centres there look taken, and those patterns would be skipped.
    LayTimingPatterns(Matrix);
}

void TMatrixUtil::LayFinderPatterns(TByteMatrix& Matrix) {
    const int32_t W = Matrix.Width();
    LayFinderPattern(0, 0, Matrix);
    LayFinderPattern(W - 7, 0, Matrix);
    LayFinderPattern(0, W - 7, Matrix);
    // The corner cell of each L-shaped separator belongs to its horizontal strip.
    LayHorizontalSeparator(0, 7, Matrix);
    LayHorizontalSeparator(W - 8, 7, Matrix);
    LayHorizontalSeparator(0, W - 8, Matrix);
    LayVerticalSeparator(7, 0, Matrix);
    LayVerticalSeparator(W - 8, 0, Matrix);
    LayVerticalSeparator(7, W - 7, Matrix);
}

void TMatrixUtil::LayFinderPattern(int32_t X, int32_t Y, TByteMatrix& Matrix) {
    LayGuarded(FinderPatternBits, X, Y, Matrix);
}

void TMatrixUtil::LayHorizontalSeparator(int32_t X, int32_t Y, TByteMatrix& Matrix) {
    for (int32_t i = 0; i < HorizontalSeparatorLength; ++i) {
        if (!IsEmptyCell(Matrix.GetCell(X + i, Y))) {
            FFailed = true;
            return;
        }
        Matrix.SetCell(X + i, Y, LightModule);
    }
}

void TMatrixUtil::LayVerticalSeparator(int32_t X, int32_t Y, TByteMatrix& Matrix) {
    for (int32_t i = 0; i < VerticalSeparatorLength; ++i) {
        if (!IsEmptyCell(Matrix.GetCell(X, Y + i))) {
            FFailed = true;
            return;
        }
        Matrix.SetCell(X, Y + i, LightModule);
    }
}

void TMatrixUtil::LayDarkModule(TByteMatrix& Matrix) {
    const int32_t Y = Matrix.Height() - 8;
    // Only a light cell is a conflict; an empty or dark one is set dark. With side 21 the module
    // sits at column 8, row 13.
    if (Matrix.GetCell(8, Y) == LightModule) {
        FFailed = true;
        return;
    }
    Matrix.SetCell(8, Y, DarkModule);
}

// The returned row always has seven entries, padded with -1 where a version has fewer centres.
const int32_t* TMatrixUtil::AlignmentCentres(int32_t Version) {
    assert(Version >= 1 && Version <= 40);
    return AlignmentCentreTable[Version - 1];
}

void TMatrixUtil::LayAlignmentPatterns(int32_t Version, TByteMatrix& Matrix) {
    if (Version < 2) {
        return;
    }
    const int32_t* Centres = AlignmentCentres(Version);
    // Every pairing of two coordinates is tried. Version 7 has 6, 22 and 38, so nine pairs; (6,
    // 6), (38, 6) and (6, 38) lie in finder patterns, and six patterns are laid.
    for (int32_t i = 0; i < 7; ++i) {
        for (int32_t j = 0; j < 7; ++j) {
            const int32_t Y = Centres[i];
            const int32_t X = Centres[j];
            // Centres that fall on a finder pattern are already taken and skipped.
            if (X == -1 || Y == -1 || !IsEmptyCell(Matrix.GetCell(X, Y))) {
                continue;
            }
            LayAlignmentPattern(X - 2, Y - 2, Matrix);
        }
    }
}

void TMatrixUtil::LayAlignmentPattern(int32_t X, int32_t Y, TByteMatrix& Matrix) {
    LayGuarded(AlignmentPatternBits, X, Y, Matrix);
}

// Side is deduced from the array, so the 7 × 7 and 5 × 5 patterns share this code. Cells laid
// before a conflict stay in the matrix.
template <size_t Side>
void TMatrixUtil::LayGuarded(const int32_t (&Pattern)[Side][Side], int32_t X, int32_t Y, TByteMatrix& Matrix) {
    // Row by row; a cell already taken abandons the pattern there.
    for (int32_t Row = 0; Row < static_cast<int32_t>(Side); ++Row) {
        for (int32_t Column = 0; Column < static_cast<int32_t>(Side); ++Column) {
            if (!IsEmptyCell(Matrix.GetCell(X + Column, Y + Row))) {
                FFailed = true;
                return;
            }
            Matrix.SetCell(X + Column, Y + Row, Pattern[Row][Column]);
        }
    }
}

void TMatrixUtil::LayTimingPatterns(TByteMatrix& Matrix) {
    const int32_t W = Matrix.Width();
    // Covers the stretch between the separators, dark at even positions: with side 21, cells 8 to
    // 12 read 1, 0, 1, 0, 1.
    for (int32_t i = 8; i < W - 8; ++i) {
        const int32_t Bit = (i + 1) % 2;
        if (IsEmptyCell(Matrix.GetCell(i, 6))) {
            Matrix.SetCell(i, 6, Bit);
        }
        if (IsEmptyCell(Matrix.GetCell(6, i))) {
            Matrix.SetCell(6, i, Bit);
        }
    }
}

void TMatrixUtil::MakeFormatWord(const TErrorCorrectionLevel& Level, int32_t Mask, TBitArray& Bits) {
    // For a mask outside 0..7 the word stays empty, and LayFormatInfo then lays nothing.
    if (Mask < 0 || Mask > 7) {
        return;
    }
    // The level's code sits above the three mask bits: code 1 with mask 5 gives 13, binary 01101.
    const int32_t TypeInfo = Level.FormatCode() * 8 + Mask;
    Bits.AddBits(static_cast<uint32_t>(TypeInfo), 5);
    Bits.AddBits(static_cast<uint32_t>(BchRemainder(TypeInfo, FormatInfoPoly)), 10);
    TBitArray MaskBits;
    MaskBits.AddBits(FormatInfoMask, 15);
    // The XOR covers data and check bits alike, so it comes after both are added.
    Bits.XorWith(MaskBits);
    if (Bits.Size() != 15) {
        FFailed = true;
    }
}

// Bits must arrive empty, or the size test fails. Unlike the format word, this one is not XORed
// with a mask.
void TMatrixUtil::MakeVersionWord(int32_t Version, TBitArray& Bits) {
    Bits.AddBits(static_cast<uint32_t>(Version), 6);
    Bits.AddBits(static_cast<uint32_t>(BchRemainder(Version, VersionInfoPoly)), 12);
    if (Bits.Size() != 18) {
        FFailed = true;
    }
}

void TMatrixUtil::LayFormatInfo(const TErrorCorrectionLevel& Level, int32_t Mask, TByteMatrix& Matrix) {
    TBitArray Word;
    MakeFormatWord(Level, Mask, Word);
    const int32_t N = Word.Size();
    const int32_t W = Matrix.Width();
    for (int32_t i = 0; i < N; ++i) {
        // Bit 0 is the last in the array: bit 0 reads index 14, bit 14 reads index 0.
        const bool Bit = Word.BitAt(N - 1 - i);
        const TCellPair Cells = FormatInfoCellsOf(i, W);
        Matrix.SetCell(Cells.X1, Cells.Y1, Bit);
        Matrix.SetCell(Cells.X2, Cells.Y2, Bit);
    }
}

// With width 21, bits 0..7 take columns 20 down to 13 of row 8 and bits 8..14 take rows 14 to 20
// of column 8, which leaves the dark module at row 13 untouched.
TMatrixUtil::TCellPair TMatrixUtil::FormatInfoCellsOf(int32_t Index, int32_t Width) {
    // The second copy runs along row 8 from the right edge (bits 0..7), then down column 8
    // to the bottom edge (bits 8..14).
    if (Index < 8) {
        return {FormatInfoCells[Index][0], FormatInfoCells[Index][1], Width - 1 - Index, 8};
    }
    return {FormatInfoCells[Index][0], FormatInfoCells[Index][1], 8, Width - 15 + Index};
}

void TMatrixUtil::LayVersionInfo(int32_t Version, TByteMatrix& Matrix) {
    if (Version < 7) {
        return;
    }
    TBitArray Word;
    MakeVersionWord(Version, Word);
    const int32_t W = Matrix.Width();
    // The word is read from its last bit to its first, filling a block above the lower-left finder
    // pattern and its mirror image beside the upper-right one. With side 45 the first covers
    // columns 0..5, rows 34..36.
    int32_t K = 17;
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            const bool Bit = Word.BitAt(K);
            --K;
            Matrix.SetCell(i, W - 11 + j, Bit);
            Matrix.SetCell(W - 11 + j, i, Bit);
        }
    }
}

void TMatrixUtil::LayDataBits(const TBitArray& Bits, int32_t Mask, TByteMatrix& Matrix) {
    const int32_t Size = Bits.Size();
    int32_t BitIndex = 0;
    // BitIndex advances only on empty cells, so function modules use up no bits.
    WalkDataCells(Matrix.Width(), [&](int32_t X, int32_t Y) {
        if (!IsEmptyCell(Matrix.GetCell(X, Y))) {
            return;
        }
        // Cells beyond the stream are the remainder bits: zeros, masked like data.
        bool Bit = false;
        if (BitIndex < Size) {
            Bit = Bits.BitAt(BitIndex);
            ++BitIndex;
        }
        // The comparison acts as an XOR: under mask 0, a 0 bit at (2, 4) turns dark because 2 + 4
        // is even.
        Matrix.SetCell(X, Y, Bit != TMaskUtil::IsMaskedModule(Mask, X, Y));
    });
    // Bits are left over only when the stream is longer than the room for it; a shorter stream
    // does not set the flag.
    if (BitIndex != Size) {
        FFailed = true;
    }
}

}  // namespace kavrel
