// One error-correction block: its data codewords and their EC codewords.
#pragma once

#include "qrcode/Types.h"

namespace kavrel {

class TBlockPair {
public:
    TBlockPair(TByteArray DataBytes, TByteArray ECBytes)
        : FDataBytes(std::move(DataBytes)), FECBytes(std::move(ECBytes)) {}

    const TByteArray& DataBytes() const { return FDataBytes; }
    const TByteArray& ECBytes() const { return FECBytes; }

private:
    TByteArray FDataBytes;
    TByteArray FECBytes;
};

}  // namespace kavrel
