/*
 * Pins down how TBitArray appends, combines and exports bits. Most cases build an array with
 * AddBit or AddBits and compare it with a string of 0s and 1s from BitString, so the order of bits
 * is checked along with their number. Lengths such as 33, 41 and 70 bits are there to push the
 * contents past a 32-bit boundary.
 */
#include "qrcode/BitArray.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kavrel {
namespace {

using test::BitString;

TEST(BitArray, NewArrayIsEmpty) {
    const TBitArray Bits;
    EXPECT_EQ(Bits.Size(), 0);
    EXPECT_EQ(Bits.ByteCount(), 0);
    // Reading a position that was never written gives false.
    EXPECT_FALSE(Bits.BitAt(0));
}

TEST(BitArray, AddBitsAppendsMostSignificantFirst) {
    struct Case {
        uint32_t Value;
        int32_t Count;
        const char* Expected;
    };
    const Case Cases[] = {
        {5, 4, "0101"},
        {5, 0, ""},
        {0xFFFFFFF5, 3, "101"},  // bits above Count are ignored
        {0x80000001, 32, "10000000000000000000000000000001"},
        {0x1F25, 13, "1111100100101"},
    };
    for (const Case& C : Cases) {
        TBitArray Bits;
        Bits.AddBits(C.Value, C.Count);
        EXPECT_EQ(BitString(Bits), C.Expected) << C.Value << "/" << C.Count;
    }
}

TEST(BitArray, GrowsAcrossWordBoundaries) {
    TBitArray Bits;
    Bits.AddBits(0xFFFFFFFF, 32);
    EXPECT_EQ(Bits.Size(), 32);
    Bits.AddBit(true);
    EXPECT_EQ(Bits.Size(), 33);
    EXPECT_TRUE(Bits.BitAt(32));

    // Unaligned appends straddle words: 3 + 31 + 7 bits.
    TBitArray Mixed;
    Mixed.AddBits(0b101, 3);
    // Fills positions 3 to 33, so its last 1 lands beyond the 32-bit boundary and would show up
    // misplaced if the carry-over were wrong.
    Mixed.AddBits(0x40000001, 31);
    Mixed.AddBits(0b1100110, 7);
    EXPECT_EQ(BitString(Mixed),
              "101"
              "1000000000000000000000000000001"
              "1100110");
    // 3 + 31 + 7 = 41 bits, which take five full bytes and one bit of a sixth.
    EXPECT_EQ(Mixed.ByteCount(), 6);
}

TEST(BitArray, ByteCountRoundsUp) {
    TBitArray Bits;
    Bits.AddBits(0, 9);
    EXPECT_EQ(Bits.ByteCount(), 2);
}

TEST(BitArray, AddBitArrayAppendsInOrder) {
    TBitArray Other;
    for (int32_t i = 0; i < 70; ++i) {
        // A period of 3 does not line up with bytes or words, so a piece that is shifted or
        // swapped changes the string.
        Other.AddBit(i % 3 == 0);
    }
    TBitArray Bits;
    Bits.AddBits(0b11, 2);
    Bits.AddBitArray(Other);
    EXPECT_EQ(BitString(Bits), "11" + BitString(Other));

    const TBitArray Empty;
    Bits.AddBitArray(Empty);
    // Still 2 + 70: appending an empty array adds nothing.
    EXPECT_EQ(Bits.Size(), 72);
}

TEST(BitArray, XorWithCombinesBitsAndKeepsSize) {
    TBitArray A;
    A.AddBits(0x23D6, 15);  // level L, mask 0, with its BCH remainder
    TBitArray Mask;
    Mask.AddBits(0x5412, 15);
    A.XorWith(Mask);
    EXPECT_EQ(BitString(A), "111011111000100");  // 0x77C4
    EXPECT_EQ(A.Size(), 15);

    // Arrays of different storage length are left alone.
    TBitArray Long;
    Long.AddBits(0, 32);
    Long.AddBits(0, 32);
    const std::string Before = BitString(A);
    A.XorWith(Long);
    EXPECT_EQ(BitString(A), Before);
}

TEST(BitArray, CopyToBytesReadsEightBitsMostSignificantFirst) {
    TBitArray Bits;
    for (const bool Bit : {true, false, true, true, false, false, false, true}) {
        Bits.AddBit(Bit);
    }
    TByteArray Target(1);
    Bits.CopyToBytes(0, Target, 0, 1);
    EXPECT_EQ(Target[0], 0xB1);

    // At any offset, also across words, and only the named bytes change.
    TBitArray Stream;
    Stream.AddBits(0b101, 3);
    for (uint32_t Value : {0x12U, 0x34U, 0xABU, 0xCDU, 0xEFU}) {
        Stream.AddBits(Value, 8);
    }
    TByteArray Out = {9, 9, 9, 9, 9, 9, 9};
    // The source offset counts bits, the target offset and length count bytes. 0xCD occupies bits
    // 27 to 34 and is the byte that crosses a word; the 9 at either end must survive.
    Stream.CopyToBytes(3, Out, 1, 5);
    EXPECT_EQ(Out, (TByteArray{9, 0x12, 0x34, 0xAB, 0xCD, 0xEF, 9}));
}

}  // namespace
}  // namespace kavrel
