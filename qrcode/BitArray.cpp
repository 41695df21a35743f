/*
 * Appends, combines and reads back bits packed into 32-bit words. Each append first reserves room,
 * then ORs its bits in at FSize and moves FSize on. This relies on the storage from FSize on being
 * zero, which growth keeps by adding zero words.
 */
#include "qrcode/BitArray.h"

#include <algorithm>

namespace kavrel {

namespace {

// Values are appended most significant bit first but stored least significant first,
// so bits are mirrored on the way in and out.
uint32_t MirrorWord(uint32_t Value) {
    // Swaps neighbouring bits, then pairs, nibbles, bytes and halves, which reverses all 32 bits
    // in five steps.
    Value = ((Value >> 1) & 0x55555555U) | ((Value & 0x55555555U) << 1);
    Value = ((Value >> 2) & 0x33333333U) | ((Value & 0x33333333U) << 2);
    Value = ((Value >> 4) & 0x0F0F0F0FU) | ((Value & 0x0F0F0F0FU) << 4);
    Value = ((Value >> 8) & 0x00FF00FFU) | ((Value & 0x00FF00FFU) << 8);
    return (Value >> 16) | (Value << 16);
}

uint32_t MirrorByte(uint32_t Value) {
    Value = ((Value >> 1) & 0x55U) | ((Value & 0x55U) << 1);
    Value = ((Value >> 2) & 0x33U) | ((Value & 0x33U) << 2);
    return ((Value >> 4) & 0x0FU) | ((Value & 0x0FU) << 4);
}

}  // namespace

TBitArray::TBitArray() : FWords(1, 0U) {}

void TBitArray::Grow(int32_t Bits) {
    // Geometric growth keeps appending bit by bit linear.
    const size_t Words = (static_cast<size_t>(Bits) + 31) / 32;
    // The larger of need and doubling: from one word, 33 bits give 2 words and 1000 bits give 32.
    FWords.resize(std::max(Words, FWords.size() * 2), 0U);
}

void TBitArray::AddBit(bool Value) {
    Reserve(FSize + 1);
    if (Value) {
        // Only a 1 is written; a 0 is already there.
        FWords[FSize >> 5] |= 1U << (FSize & 31);
    }
    ++FSize;
}

void TBitArray::AddBits(uint32_t Value, int32_t Count) {
    if (Count <= 0) {
        return;
    }
    Reserve(FSize + Count);
    // The most significant of the Count bits comes first, so mirror them into stream order.
    const uint32_t Masked = Count >= 32 ? Value : Value & ((1U << Count) - 1U);
    // Most appends are a codeword or less.
    const uint32_t InOrder = Count <= 8 ? MirrorByte(Masked) >> (8 - Count) : MirrorWord(Masked) >> (32 - Count);
    const int32_t Shift = FSize & 31;
    // Appending 011 at FSize 30 makes InOrder binary 110, lowest bit first: 0 and 1 fill bits 30
    // and 31, and the last 1 goes to bit 0 of the next word.
    FWords[FSize >> 5] |= InOrder << Shift;
    // Count is at most 32, so Shift is not 0 here and the right shift stays below 32.
    if (Shift + Count > 32) {
        FWords[(FSize >> 5) + 1] |= InOrder >> (32 - Shift);
    }
    FSize += Count;
}

void TBitArray::AddBitArray(const TBitArray& Other) {
    const int32_t OtherSize = Other.FSize;
    Reserve(FSize + OtherSize);
    int32_t Index = 0;
    // Whole words first, the rest bit by bit: 70 bits are two words and six single bits.
    for (; Index + 32 <= OtherSize; Index += 32) {
        const uint32_t Word = Other.FWords[Index >> 5];
        const int32_t Shift = FSize & 31;
        FWords[FSize >> 5] |= Word << Shift;
        // At Shift 0 the word is already complete, and a shift by 32 would be undefined.
        if (Shift != 0) {
            FWords[(FSize >> 5) + 1] |= Word >> (32 - Shift);
        }
        FSize += 32;
    }
    for (; Index < OtherSize; ++Index) {
        AddBit(Other.BitAt(Index));
    }
}

// Works on storage words, not on Size(), and leaves FSize as it is.
void TBitArray::XorWith(const TBitArray& Other) {
    if (FWords.size() != Other.FWords.size()) {
        return;
    }
    for (size_t i = 0; i < FWords.size(); ++i) {
        FWords[i] ^= Other.FWords[i];
    }
}

void TBitArray::CopyToBytes(int32_t BitOffset, TByteArray& Target, int32_t TargetOffset, int32_t Count) const {
    for (int32_t k = 0; k < Count; ++k) {
        const int32_t First = BitOffset + 8 * k;
        const int32_t Shift = First & 31;
        uint32_t Bits = FWords[First >> 5] >> Shift;
        // A byte starting at bit 28 takes four bits from this word and four from the next. Up to
        // Shift 24 it lies within one word, and the next is not touched.
        if (Shift > 24) {
            Bits |= FWords[(First >> 5) + 1] << (32 - Shift);
        }
        Target[TargetOffset + k] = static_cast<uint8_t>(MirrorByte(Bits & 0xFFU));
    }
}

}  // namespace kavrel
