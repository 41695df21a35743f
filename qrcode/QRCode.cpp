/*
 * Replaces the level a record holds with a fresh copy.
 */
#include "qrcode/QRCode.h"

namespace kavrel {

void TQRCode::SetLevel(const TErrorCorrectionLevel& Value) {
    auto Copy = std::make_unique<TErrorCorrectionLevel>();
    Copy->Assign(Value);
    // The old level is released only now, so Value may be that object.
    FLevel = std::move(Copy);
}

}  // namespace kavrel
