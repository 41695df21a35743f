// The whole encoding of one text.
#include "qrcode/Encoder.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"
#include "qrcode/Version.h"

namespace kavrel {
namespace {

using test::Hex;

// Encodes whole texts at level L and examines the finished records: mode, version, mask and
// matrix. Encode runs a fresh encoder per text and keeps its failure flag beside the record.
// CodewordsOf goes the opposite way, from the matrix back to the placed codewords, so that data
// and error correction can be compared with worked values. The mask test feeds those codewords
// into TMatrixUtil again and builds the symbol under each of the eight masks to compare penalties.
TErrorCorrectionLevel LevelL() {
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(1);
    return Level;
}

// Holds the flag next to the record because the encoder itself is gone once Encode returns.
struct Encoded {
    TQRCode Record;
    bool Failed = false;
};

Encoded Encode(const std::u16string& Text, TContentEncoding Encoding = ceAuto) {
    Encoded Result;
    TEncoder Encoder;
    Encoder.EncodeContent(Text, Encoding, LevelL(), Result.Record);
    Result.Failed = Encoder.Failed();
    return Result;
}

// The codewords that the record's matrix carries, read back along the placement walk.
std::vector<int32_t> CodewordsOf(const TQRCode& Record) {
    const int32_t Version = Record.VersionNumber();
    // Version 1 is 21 modules wide and each further version adds 4, up to 177 for version 40.
    const int32_t W = 17 + 4 * Version;
    TByteMatrix Layout(W, W);
    TMatrixUtil Builder;
    // The layout must start out empty: whatever the three layers below leave at EmptyCellValue is
    // taken as a data cell. Skipping a layer would let its modules slip in among the data bits and
    // shift every codeword after them.
    TMatrixUtil::FillEmpty(Layout);
    Builder.LayFunctionPatterns(Version, Layout);
    Builder.LayFormatInfo(*Record.Level(), Record.MaskIndex(), Layout);
    Builder.LayVersionInfo(Version, Layout);
    TBitArray Bits;
    TMatrixUtil::WalkDataCells(W, [&](int32_t X, int32_t Y) {
        if (Layout.GetCell(X, Y) == EmptyCellValue) {
            const bool Masked = TMaskUtil::IsMaskedModule(Record.MaskIndex(), X, Y);
            // The mask inverts the modules it selects, so the data bit is the module's colour,
            // inverted again where the mask applies: a dark module on a masked cell reads as 0.
            Bits.AddBit((Record.Matrix()->GetCell(X, Y) == 1) != Masked);
        }
    });
    return test::Codewords(Bits);
}

TEST(Encoder, TenDigitsWorkedExample) {
    const Encoded E = Encode(u"0123456789");
    EXPECT_EQ(E.Record.DataMode(), dmNumeric);
    EXPECT_EQ(E.Record.VersionNumber(), 1);
    EXPECT_EQ(E.Record.MaskIndex(), 3);
    ASSERT_NE(E.Record.Level(), nullptr);
    EXPECT_EQ(E.Record.Level()->FormatCode(), 1);
    ASSERT_NE(E.Record.Matrix(), nullptr);
    EXPECT_EQ(E.Record.Matrix()->Width(), 21);
    // The indicator, the 10-bit count and 34 digit bits make 48 bits, the six codewords 10 to 69.
    // The terminator and its alignment add 00, twelve pad codewords bring the data to 19, and the
    // last seven are error correction.
    EXPECT_EQ(CodewordsOf(E.Record),
              Hex("10 28 0C 56 6A 69 00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 27 AA 26 08 EB FF D6"));
    // Row 8 runs through the format information, so it also pins how level and mask are written.
    EXPECT_EQ(test::RowString(*E.Record.Matrix(), 8), "111100101111110011101");
    EXPECT_FALSE(E.Failed);
}

TEST(Encoder, EmptyTextIsAByteSegmentWithTheByteOrderMark) {
    const Encoded E = Encode(u"");
    EXPECT_EQ(E.Record.DataMode(), dmByte);
    EXPECT_EQ(E.Record.VersionNumber(), 1);
    // Mode 0100, the count 3 in 8 bits, then EF BB BF: every byte lies half a codeword off, hence
    // 40 3E FB BB F0, where the last four zeros are the terminator.
    EXPECT_EQ(CodewordsOf(E.Record),
              Hex("40 3E FB BB F0 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 6C 54 11 2F 88 A2 1F"));
}

TEST(Encoder, VersionsAtTheCapacityLimits) {
    struct Case {
        std::u16string Text;
        TDataMode Mode;
        int32_t Version;  // 0: no matrix
    };
    // Pairs of neighbouring lengths show where a version ends. At version 40 there are 2956 data
    // codewords, or 23648 bits: 7089 digits take 4 + 14 + 23630 bits and fill them exactly,
    // without a terminator, while one digit more needs 4 bits too many.
    const Case Cases[] = {
        {u"1", dmNumeric, 1},
        {std::u16string(17, u'a'), dmByte, 1},  // 148 bits and the terminator fill version 1
        {std::u16string(18, u'a'), dmByte, 2},
        {std::u16string(230, u'a'), dmByte, 9},    // 8-bit count
        {std::u16string(231, u'a'), dmByte, 10},   // 16-bit count
        {std::u16string(1368, u'a'), dmByte, 27},  // the 16-bit count pushes it past version 26
        {std::u16string(2953, u'\u00E9'), dmByte, 40},
        {std::u16string(2954, u'\u00E9'), dmByte, 0},
        {std::u16string(7089, u'7'), dmNumeric, 40},
        {std::u16string(7090, u'7'), dmNumeric, 0},
        {std::u16string(4296, u'Z'), dmAlphanumeric, 40},
        {std::u16string(4297, u'Z'), dmAlphanumeric, 0},
        {std::u16string(983, u'\u20AC'), dmByte, 40},  // EF BB BF and 3 bytes each: 2952
        {std::u16string(984, u'\u20AC'), dmByte, 0},   // 2955
    };
    for (const Case& C : Cases) {
        const Encoded E = Encode(C.Text);
        if (C.Version == 0) {
            EXPECT_EQ(E.Record.Matrix(), nullptr) << C.Text.size();
            // Without a matrix the width check below would read through a null pointer.
            continue;
        }
        ASSERT_NE(E.Record.Matrix(), nullptr) << C.Text.size();
        EXPECT_EQ(E.Record.DataMode(), C.Mode);
        EXPECT_EQ(E.Record.VersionNumber(), C.Version) << C.Text.size();
        EXPECT_EQ(E.Record.Matrix()->Width(), 17 + 4 * C.Version);
        EXPECT_FALSE(E.Failed);
    }
}

TEST(Encoder, ChosenMaskMatchesItsCandidate) {
    // The final matrix is the candidate of the chosen mask, and no candidate scores lower.
    for (const std::u16string& Text :
         {std::u16string(u"HELLO WORLD"), std::u16string(300, u'x'), std::u16string(u"")}) {
        const Encoded E = Encode(Text);
        const int32_t Version = E.Record.VersionNumber();
        const int32_t W = 17 + 4 * Version;
        // These codewords already include error correction in their final order, so they can be
        // placed again as they are.
        std::vector<int32_t> Data = CodewordsOf(E.Record);
        TBitArray Stream;
        for (const int32_t C : Data) {
            Stream.AddBits(static_cast<uint32_t>(C), 8);
        }
        const int32_t Chosen = E.Record.MaskIndex();
        const int32_t Best = TEncoder::TotalPenalty(*E.Record.Matrix());
        for (int32_t Mask = 0; Mask < 8; ++Mask) {
            TByteMatrix Candidate(W, W);
            TMatrixUtil Builder;
            Builder.BuildSymbolMatrix(Stream, LevelL(), Version, Mask, Candidate);
            const int32_t Penalty = TEncoder::TotalPenalty(Candidate);
            // The lowest penalty wins and a tie goes to the lower mask index: a candidate equal to
            // the best may not come before the chosen one.
            EXPECT_TRUE(Penalty > Best || (Penalty == Best && Mask >= Chosen)) << Mask;
            if (Mask == Chosen) {
                // Equal penalties would not prove equal symbols, so the chosen candidate is also
                // compared row by row.
                EXPECT_EQ(test::Rows(Candidate), test::Rows(*E.Record.Matrix()));
            }
        }
    }
}

}  // namespace
}  // namespace kavrel
