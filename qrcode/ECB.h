// One group of error-correction blocks of equal size.
#pragma once

#include <cstdint>

namespace kavrel {

class TECB {
public:
    TECB(int32_t BlockCount, int32_t DataPerBlock) : FBlockCount(BlockCount), FDataPerBlock(DataPerBlock) {}

    int32_t BlockCount() const { return FBlockCount; }
    int32_t DataPerBlock() const { return FDataPerBlock; }

private:
    int32_t FBlockCount;
    int32_t FDataPerBlock;
};

}  // namespace kavrel
