// The fixed parameters of one of the 40 versions: side, total codewords and
// the block layout for each of the four levels (ISO/IEC 18004, Table 9).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "qrcode/ECBlocks.h"
#include "qrcode/ErrorCorrectionLevel.h"

namespace kavrel {

class TVersion {
public:
    // Takes ownership of the four layouts; the codeword count follows from layout L.
    TVersion(int32_t Number, std::unique_ptr<TECBlocks> L, std::unique_ptr<TECBlocks> M, std::unique_ptr<TECBlocks> Q,
             std::unique_ptr<TECBlocks> H);

    // A new version 1..40; empty for any other number.
    static std::unique_ptr<TVersion> ForNumber(int32_t Number);
    // A new version: the smallest whose data codewords at Level hold BitCount bits; empty when none does.
    static std::unique_ptr<TVersion> SmallestFitting(int32_t BitCount, const TErrorCorrectionLevel& Level);

    int32_t Number() const { return FNumber; }
    // Modules per side: 21 for version 1 to 177 for version 40.
    int32_t SideLength() const { return 17 + 4 * FNumber; }
    // Data plus EC codewords of the symbol.
    int32_t CodewordCount() const { return FCodewordCount; }
    // The layout for Level; owned by this version.
    const TECBlocks& LevelBlocks(const TErrorCorrectionLevel& Level) const {
        return *FLevelBlocks[Level.LayoutIndex()];
    }

private:
    int32_t FNumber;
    std::array<std::unique_ptr<TECBlocks>, 4> FLevelBlocks;
    int32_t FCodewordCount;
};

}  // namespace kavrel
