// Error-correction blocks: their sizes, their Reed-Solomon codewords and the
// interleaved order in which they enter the symbol.
#include <algorithm>
#include <memory>
#include <vector>

#include "qrcode/BlockPair.h"
#include "qrcode/Encoder.h"
#include "qrcode/GenericGF.h"
#include "qrcode/ReedSolomonEncoder.h"

namespace kavrel {

bool TEncoder::BlockSizes(int32_t TotalCodewords, int32_t DataCodewords, int32_t BlockCount, int32_t BlockIndex,
                          int32_t& NumDataBytesInBlock, int32_t& NumECBytesInBlock) {
    if (BlockIndex >= BlockCount || BlockCount <= 0 || BlockIndex < 0) {
        FFailed = true;
        return false;
    }
    // The first blocks are the short ones; each long block holds one data codeword more.
    const int32_t LongBlocks = TotalCodewords % BlockCount;
    const int32_t ShortBlocks = BlockCount - LongBlocks;
    const int32_t ShortTotal = TotalCodewords / BlockCount;
    const int32_t LongTotal = ShortTotal + 1;
    const int32_t ShortData = DataCodewords / BlockCount;
    const int32_t LongData = ShortData + 1;
    const int32_t ShortEC = ShortTotal - ShortData;
    const int32_t LongEC = LongTotal - LongData;
    if (ShortEC != LongEC || ShortBlocks + LongBlocks != BlockCount ||
        TotalCodewords != (ShortData + ShortEC) * ShortBlocks + (LongData + LongEC) * LongBlocks) {
        FFailed = true;
        return false;
    }
    const bool IsShort = BlockIndex < ShortBlocks;
    NumDataBytesInBlock = IsShort ? ShortData : LongData;
    NumECBytesInBlock = IsShort ? ShortEC : LongEC;
    return true;
}

TByteArray TEncoder::ComputeECBytes(const TByteArray& DataBytes, int32_t ECCount) {
    if (ECCount < 0) {
        ECCount = 0;
    }
    TIntegerArray Codewords(DataBytes.size() + static_cast<size_t>(ECCount), 0);
    std::copy(DataBytes.begin(), DataBytes.end(), Codewords.begin());
    {
        // A fresh field and encoder per block: nothing is shared between blocks.
        const std::unique_ptr<TGenericGF> Field = TGenericGF::ForQRCode();
        TReedSolomonEncoder Encoder(*Field);
        Encoder.ComputeEC(Codewords, ECCount);
    }
    TByteArray ECBytes(static_cast<size_t>(ECCount));
    for (size_t i = 0; i < ECBytes.size(); ++i) {
        ECBytes[i] = static_cast<uint8_t>(Codewords[DataBytes.size() + i] & 0xFF);
    }
    return ECBytes;
}

namespace {

// The block of DataSize data codewords that starts at codeword Offset of Bits, with its
// ECSize EC codewords.
TBlockPair ProtectBlock(const TBitArray& Bits, int32_t Offset, int32_t DataSize, int32_t ECSize) {
    TByteArray DataBytes(static_cast<size_t>(DataSize));
    Bits.CopyToBytes(8 * Offset, DataBytes, 0, DataSize);
    TByteArray ECBytes = TEncoder::ComputeECBytes(DataBytes, ECSize);
    return {std::move(DataBytes), std::move(ECBytes)};
}

// Codeword 0 of every block in block order, then codeword 1 of every block, and so on;
// a block that has no codeword k is passed over at k. Codewords(Block) picks the block's
// data or its EC codewords.
template <typename TCodewords>
void AppendColumnByColumn(const std::vector<TBlockPair>& Blocks, TCodewords Codewords, TBitArray& Result) {
    size_t Longest = 0;
    for (const TBlockPair& Block : Blocks) {
        Longest = std::max(Longest, Codewords(Block).size());
    }
    for (size_t k = 0; k < Longest; ++k) {
        for (const TBlockPair& Block : Blocks) {
            const TByteArray& Bytes = Codewords(Block);
            if (k < Bytes.size()) {
                Result.AddBits(Bytes[k], 8);
            }
        }
    }
}

}  // namespace

void TEncoder::InterleaveBlocks(const TBitArray& Bits, int32_t TotalCodewords, int32_t DataCodewords,
                                int32_t BlockCount, TBitArray& Result) {
    if (Bits.ByteCount() != DataCodewords) {
        FFailed = true;
        return;
    }
    // Cut the data codewords into blocks, each with its EC codewords.
    std::vector<TBlockPair> Blocks;
    Blocks.reserve(static_cast<size_t>(std::max(BlockCount, 0)));
    int32_t Offset = 0;
    for (int32_t i = 0; i < BlockCount; ++i) {
        int32_t DataSize = 0;
        int32_t ECSize = 0;
        if (!BlockSizes(TotalCodewords, DataCodewords, BlockCount, i, DataSize, ECSize)) {
            return;
        }
        Blocks.push_back(ProtectBlock(Bits, Offset, DataSize, ECSize));
        Offset += DataSize;
    }
    if (Offset != DataCodewords) {
        FFailed = true;
        return;
    }
    // All data codewords first, then all EC codewords.
    Result.Reserve(Result.Size() + 8 * TotalCodewords);
    AppendColumnByColumn(
        Blocks, [](const TBlockPair& Block) -> const TByteArray& { return Block.DataBytes(); }, Result);
    AppendColumnByColumn(
        Blocks, [](const TBlockPair& Block) -> const TByteArray& { return Block.ECBytes(); }, Result);
    if (Result.ByteCount() != TotalCodewords) {
        FFailed = true;
    }
}

}  // namespace kavrel
