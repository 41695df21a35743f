// Builds a whole symbol into a square matrix: function patterns, format and
// version information, and the masked data bits (ISO/IEC 18004, clause 7).
// Coordinates are (x, y) = (column, row) from the top-left corner.
//
// Which form an encode runs: TEncoder::ChooseMask lays the function patterns,
// format and version information here once, and WalkDataCells gives the
// placement order to the mask search (MaskSearch.h), which lays the data on bit
// planes. BuildSymbolMatrix and LayDataBits are the straightforward form of that
// build, cell by cell, kept as the reference the tests hold the search against;
// no encode calls them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qrcode/BitArray.h"
#include "qrcode/ByteMatrix.h"
#include "qrcode/ErrorCorrectionLevel.h"

namespace kavrel {

class TMatrixUtil {
public:
    TMatrixUtil() = default;

    // Overwrites every cell of Matrix (side 17 + 4 × Version) with the symbol of the
    // interleaved codewords DataBits under Mask 0..7.
    void BuildSymbolMatrix(const TBitArray& DataBits, const TErrorCorrectionLevel& Level, int32_t Version, int32_t Mask,
                           TByteMatrix& Matrix);

    // --- function patterns ---
    static void FillEmpty(TByteMatrix& Matrix);
    // Finder patterns with separators, the dark module, alignment and timing patterns.
    void LayFunctionPatterns(int32_t Version, TByteMatrix& Matrix);
    void LayFinderPatterns(TByteMatrix& Matrix);
    void LayFinderPattern(int32_t X, int32_t Y, TByteMatrix& Matrix);
    void LayHorizontalSeparator(int32_t X, int32_t Y, TByteMatrix& Matrix);
    void LayVerticalSeparator(int32_t X, int32_t Y, TByteMatrix& Matrix);
    void LayDarkModule(TByteMatrix& Matrix);
    void LayAlignmentPatterns(int32_t Version, TByteMatrix& Matrix);
    void LayAlignmentPattern(int32_t X, int32_t Y, TByteMatrix& Matrix);
    static void LayTimingPatterns(TByteMatrix& Matrix);
    // Whether a value read by GetCell is the empty marker.
    static bool IsEmptyCell(int32_t Value) { return Value == EmptyCellValue; }
    // Centres of the alignment patterns of Version along either axis, ascending, padded with -1.
    static const int32_t* AlignmentCentres(int32_t Version);

    // --- format and version information ---
    // Format information: the BCH(15,5) generator, and the mask that keeps the word from
    // being all zero (ISO/IEC 18004, 7.9.1).
    static constexpr int32_t FormatInfoPoly = 0x537;
    static constexpr int32_t FormatInfoMask = 0x5412;
    // Version information: the BCH(18,6) generator (ISO/IEC 18004, 7.10).
    static constexpr int32_t VersionInfoPoly = 0x1F25;

    // Position of the highest set bit plus 1; 0 for 0.
    static constexpr int32_t SignificantBits(int32_t Value) {
        auto Unsigned = static_cast<uint32_t>(Value);
        int32_t Count = 0;
        while (Unsigned != 0) {
            Unsigned >>= 1;
            ++Count;
        }
        return Count;
    }
    // Remainder of Value × x^d divided by Generator over GF(2), d the generator's degree.
    static constexpr int32_t BchRemainder(int32_t Value, int32_t Generator) {
        const int32_t N = SignificantBits(Generator);
        auto Remainder = static_cast<uint32_t>(Value) << (N - 1);
        while (SignificantBits(static_cast<int32_t>(Remainder)) >= N) {
            Remainder ^= static_cast<uint32_t>(Generator) << (SignificantBits(static_cast<int32_t>(Remainder)) - N);
        }
        return static_cast<int32_t>(Remainder);
    }
    // The masked 15-bit format word of a level's format code and a mask 0..7 as a number,
    // bit 14 first in the stream: what MakeFormatWord appends.
    static constexpr uint32_t FormatWordValue(int32_t FormatCode, int32_t Mask) {
        const int32_t TypeInfo = ((FormatCode & 3) << 3) | Mask;
        return static_cast<uint32_t>(((TypeInfo << 10) | BchRemainder(TypeInfo, FormatInfoPoly)) ^ FormatInfoMask);
    }
    // Appends the 15-bit masked format word of Level and Mask; nothing for a mask outside 0..7.
    void MakeFormatWord(const TErrorCorrectionLevel& Level, int32_t Mask, TBitArray& Bits);
    // Appends the 18-bit version word.
    void MakeVersionWord(int32_t Version, TBitArray& Bits);
    void LayFormatInfo(const TErrorCorrectionLevel& Level, int32_t Mask, TByteMatrix& Matrix);
    // The cells (x, y) of both copies that receive bit Index 0..14 of the format word in a symbol of side Width.
    struct TCellPair {
        int32_t X1, Y1, X2, Y2;
    };
    static TCellPair FormatInfoCellsOf(int32_t Index, int32_t Width);
    // Versions 7 and up only.
    void LayVersionInfo(int32_t Version, TByteMatrix& Matrix);

    // --- data ---
    // Calls Visit(x, y) for every cell of a symbol of side Width in the order data is laid:
    // two-column strips from the right edge, alternately upwards and downwards, the right cell
    // of each row first, the vertical timing column left out.
    template <typename TVisit>
    static void WalkDataCells(int32_t Width, TVisit&& Visit) {
        int32_t Direction = -1;
        int32_t Y = Width - 1;
        for (int32_t X = Width - 1; X > 0; X -= 2) {
            if (X == 6) {
                X = 5;
            }
            for (; Y >= 0 && Y < Width; Y += Direction) {
                Visit(X, Y);
                Visit(X - 1, Y);
            }
            Direction = -Direction;
            Y += Direction;
        }
    }
    // Lays Bits into every empty cell in the two-column zigzag, masked; cells left over get masked 0 bits.
    void LayDataBits(const TBitArray& Bits, int32_t Mask, TByteMatrix& Matrix);

    // Whether a consistency check has failed; none can for valid versions, masks and streams.
    bool Failed() const { return FFailed; }

private:
    // Copies a square pattern with its top-left cell at (X, Y) into empty cells.
    template <size_t Side>
    void LayGuarded(const int32_t (&Pattern)[Side][Side], int32_t X, int32_t Y, TByteMatrix& Matrix);

    bool FFailed = false;
};

}  // namespace kavrel
