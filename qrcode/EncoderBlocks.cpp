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
                          int32_t& NumDataBytesInBlock, int32_t& NumECBytesInBlock)
{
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
    if (ShortEC != LongEC || ShortBlocks + LongBlocks != BlockCount
        || TotalCodewords != (ShortData + ShortEC) * ShortBlocks + (LongData + LongEC) * LongBlocks) {
        FFailed = true;
        return false;
    }
    const bool IsShort = BlockIndex < ShortBlocks;
    NumDataBytesInBlock = IsShort ? ShortData : LongData;
    NumECBytesInBlock = IsShort ? ShortEC : LongEC;
    return true;
}

TByteArray TEncoder::ComputeECBytes(const TByteArray& DataBytes, int32_t ECCount)
{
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

void TEncoder::InterleaveBlocks(const TBitArray& Bits, int32_t TotalCodewords, int32_t DataCodewords,
                                int32_t BlockCount, TBitArray& Result)
{
    if (Bits.ByteCount() != DataCodewords) {
        FFailed = true;
        return;
    }
    std::vector<TBlockPair> Blocks;
    Blocks.reserve(static_cast<size_t>(std::max(BlockCount, 0)));
    int32_t Offset = 0;
    size_t LongestData = 0;
    size_t LongestEC = 0;
    for (int32_t i = 0; i < BlockCount; ++i) {
        int32_t DataSize = 0;
        int32_t ECSize = 0;
        if (!BlockSizes(TotalCodewords, DataCodewords, BlockCount, i, DataSize, ECSize)) {
            return;
        }
        TByteArray DataBytes(static_cast<size_t>(DataSize));
        Bits.CopyToBytes(8 * Offset, DataBytes, 0, DataSize);
        TByteArray ECBytes = ComputeECBytes(DataBytes, ECSize);
        LongestData = std::max(LongestData, DataBytes.size());
        LongestEC = std::max(LongestEC, ECBytes.size());
        Blocks.emplace_back(std::move(DataBytes), std::move(ECBytes));
        Offset += DataSize;
    }
    if (Offset != DataCodewords) {
        FFailed = true;
        return;
    }
    Result.Reserve(Result.Size() + 8 * TotalCodewords);
    for (size_t k = 0; k < LongestData; ++k) {
        for (const TBlockPair& Block : Blocks) {
            if (k < Block.DataBytes().size()) {
                Result.AddBits(Block.DataBytes()[k], 8);
            }
        }
    }
    for (size_t k = 0; k < LongestEC; ++k) {
        for (const TBlockPair& Block : Blocks) {
            if (k < Block.ECBytes().size()) {
                Result.AddBits(Block.ECBytes()[k], 8);
            }
        }
    }
    if (Result.ByteCount() != TotalCodewords) {
        FFailed = true;
    }
}

}  // namespace kavrel
