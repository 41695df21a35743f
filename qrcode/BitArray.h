// A growable string of bits, appended at the end only. Bit i of the string is
// bit (i mod 32) of word (i div 32), the first bit of each word its least
// significant; values are appended most significant bit first.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "qrcode/Types.h"

namespace kavrel {

class TBitArray {
public:
    // An empty array: no bits, one zero word.
    TBitArray();

    // Number of bits appended so far.
    int32_t Size() const { return FSize; }
    // Whole bytes needed for Size() bits: (Size() + 7) div 8.
    int32_t ByteCount() const { return (FSize + 7) / 8; }
    // Bit Index (from 0); callers read below the storage, bits at or above Size() read False.
    bool BitAt(int32_t Index) const {
        assert(Index >= 0 && Index < Capacity());
        return (FWords[Index >> 5] >> (Index & 31)) & 1U;
    }

    void AddBit(bool Value);
    // Appends the Count (0..32) low bits of Value, the most significant first; Count <= 0 appends nothing.
    void AddBits(uint32_t Value, int32_t Count);
    // Appends all bits of Other in order.
    void AddBitArray(const TBitArray& Other);
    // Exclusive or with Other, word by word; does nothing when the word counts differ.
    void XorWith(const TBitArray& Other);
    // Stores Count bytes, each made of eight bits from BitOffset on (first bit the most
    // significant), into Target[TargetOffset...]; Target must already be long enough.
    void CopyToBytes(int32_t BitOffset, TByteArray& Target, int32_t TargetOffset, int32_t Count) const;
    // Makes room for at least Bits bits; new storage is zero.
    void Reserve(int32_t Bits) {
        if (Bits > Capacity()) {
            Grow(Bits);
        }
    }

private:
    int32_t Capacity() const { return static_cast<int32_t>(FWords.size() * 32); }
    void Grow(int32_t Bits);

    std::vector<uint32_t> FWords;
    int32_t FSize = 0;
};

}  // namespace kavrel
