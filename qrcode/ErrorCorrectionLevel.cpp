#include "qrcode/ErrorCorrectionLevel.h"

namespace kavrel {

int32_t TErrorCorrectionLevel::LayoutIndex() const {
    // Format codes L 1, M 0, Q 3, H 2 map to layouts 0, 1, 2, 3: the code with its low bit flipped.
    return (FFormatCode & 3) ^ 1;
}

}  // namespace kavrel
