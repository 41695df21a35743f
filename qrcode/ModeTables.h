// Per-mode constants of ISO/IEC 18004: mode indicators, character count
// indicator lengths and the values of the alphanumeric characters.
#pragma once

#include <cstdint>

#include "qrcode/Types.h"
#include "qrcode/Version.h"

namespace kavrel {

// The 4-bit mode indicator of Mode.
int32_t ModeIndicatorValue(TDataMode Mode);
// Bits of the character count indicator of Mode in Version: one length for
// versions 1-9, one for 10-26, one for 27-40.
int32_t CountIndicatorLength(TDataMode Mode, const TVersion& Version);
// Same, by version number.
int32_t CountIndicatorLength(TDataMode Mode, int32_t VersionNumber);
// Data bits of Count characters of Mode (bytes in byte mode), indicators not
// included: 10 per 3 digits (4 or 7 for a last 1 or 2), 11 per 2 alphanumeric
// characters (6 for a last one), 8 per byte; 0 for the other modes.
int64_t SegmentDataBits(TDataMode Mode, int64_t Count);
// The most characters of Mode (bytes in byte mode) that one symbol of
// VersionNumber holds at Level after its mode indicator and character count,
// within what the count indicator can state; 0 for a version outside 1..40
// and for modes other than numeric, alphanumeric and byte.
int32_t CharacterCapacity(TDataMode Mode, int32_t VersionNumber, const TErrorCorrectionLevel& Level);

// Values of the characters 0..95 in alphanumeric mode, -1 where a character has none.
inline constexpr int8_t AlphanumericTable[96] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 0x10
    36, -1, -1, -1, 37, 38, -1, -1, -1, -1, 39, 40, -1, 41, 42, 43,  // 0x20: space $ % * + - . /
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  44, -1, -1, -1, -1, -1,  // 0x30: 0..9 :
    -1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,  // 0x40: A..O
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, -1, -1, -1, -1, -1,  // 0x50: P..Z
};

}  // namespace kavrel
