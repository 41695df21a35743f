// The matrix, the level and the symbol record.
#include <gtest/gtest.h>

#include "qrcode/ByteMatrix.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/QRCode.h"

namespace kavrel {
namespace {

TEST(ByteMatrix, StartsLightAndFillsWithTheEmptyMarker) {
    TByteMatrix Matrix(3, 2);
    EXPECT_EQ(Matrix.Width(), 3);
    EXPECT_EQ(Matrix.Height(), 2);
    // The sizes are asserted, not just expected, because the next line indexes into the rows.
    ASSERT_EQ(Matrix.Cells().size(), 2U);
    ASSERT_EQ(Matrix.Cells()[0].size(), 3U);
    for (int32_t Y = 0; Y < 2; ++Y) {
        for (int32_t X = 0; X < 3; ++X) {
            EXPECT_EQ(Matrix.GetCell(X, Y), 0);
        }
    }
    Matrix.Fill(255);
    // The stored byte 255 reads back as -1, since GetCell gives the cell as a signed value.
    EXPECT_EQ(Matrix.GetCell(2, 1), -1);
}

TEST(ByteMatrix, SetCellStoresLowByteColumnFirst) {
    TByteMatrix Matrix(3, 2);
    // 256 is 0x100, whose low byte is 0, so the cell reads as light.
    Matrix.SetCell(0, 0, 256);
    Matrix.SetCell(1, 0, -1);
    Matrix.SetCell(2, 0, 1);
    Matrix.SetCell(2, 1, true);
    Matrix.SetCell(1, 1, false);
    EXPECT_EQ(Matrix.GetCell(0, 0), 0);
    EXPECT_EQ(Matrix.GetCell(1, 0), -1);
    // The same cell that GetCell reports as -1, seen here as its raw byte. The indices are
    // swapped: x = 1, y = 0 is row 0, column 1.
    EXPECT_EQ(Matrix.Cells()[0][1], 255);
    EXPECT_EQ(Matrix.GetCell(2, 0), 1);
    EXPECT_EQ(Matrix.Cells()[1][2], 1);  // rows first
    EXPECT_EQ(Matrix.GetCell(1, 1), 0);
}

TEST(ErrorCorrectionLevel, LayoutIndexFollowsTheFormatCode) {
    // Format code -> layout: L 1 -> 0, M 0 -> 1, Q 3 -> 2, H 2 -> 3.
    const int32_t Expected[4] = {1, 0, 3, 2};
    for (int32_t Code = 0; Code < 4; ++Code) {
        TErrorCorrectionLevel Level;
        Level.SetFormatCode(Code);
        EXPECT_EQ(Level.LayoutIndex(), Expected[Code]) << Code;
    }
    // A new level therefore has the code of M, not of L.
    EXPECT_EQ(TErrorCorrectionLevel().FormatCode(), 0);
}

TEST(QRCode, NewRecordHoldsNothing) {
    const TQRCode Record;
    EXPECT_EQ(Record.DataMode(), dmTerminator);
    EXPECT_EQ(Record.Level(), nullptr);
    // -1 stands for "not set", as 0 is a valid mask index and could not serve for both.
    EXPECT_EQ(Record.VersionNumber(), -1);
    EXPECT_EQ(Record.MaskIndex(), -1);
    EXPECT_EQ(Record.Matrix(), nullptr);
}

TEST(QRCode, KeepsItsOwnCopyOfTheLevelAndOwnsTheMatrix) {
    TQRCode Record;
    {
        TErrorCorrectionLevel Level;
        Level.SetFormatCode(1);
        Record.SetLevel(Level);
        // Changes the original after it was handed over; the record must still report 1 below,
        // also once Level has gone out of scope.
        Level.SetFormatCode(3);
        EXPECT_NE(Record.Level(), &Level);
    }
    ASSERT_NE(Record.Level(), nullptr);
    EXPECT_EQ(Record.Level()->FormatCode(), 1);

    auto Matrix = std::make_unique<TByteMatrix>(21, 21);
    // Taken before the move, which leaves Matrix empty; it allows checking that the record holds
    // the very same object.
    const TByteMatrix* Held = Matrix.get();
    Record.SetMatrix(std::move(Matrix));
    EXPECT_EQ(Record.Matrix(), Held);
    // A second call replaces the matrix. Held is not used from here on, because its object
    // belonged to the record.
    Record.SetMatrix(std::make_unique<TByteMatrix>(25, 25));
    EXPECT_EQ(Record.Matrix()->Width(), 25);
}

}  // namespace
}  // namespace kavrel
