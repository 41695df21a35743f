// Shared value types of the encoder: arrays, data modes and encoding options.
#pragma once

#include <cstdint>
#include <vector>

namespace kavrel {

using TByteArray = std::vector<uint8_t>;
using TIntegerArray = std::vector<int32_t>;
// Rows of bytes: element [y][x] is column x of row y.
using T2DByteArray = std::vector<std::vector<uint8_t>>;
// Columns of Booleans: element [x][y] is row y of column x.
using T2DBooleanArray = std::vector<std::vector<bool>>;

// The data modes of ISO/IEC 18004 in the order of their ordinals; only numeric,
// alphanumeric and byte are ever produced.
enum TDataMode : uint8_t {
    dmTerminator,
    dmNumeric,
    dmAlphanumeric,
    dmStructuredAppend,
    dmByte,
    dmECI,
    dmKanji,
    dmFNC1First,
    dmFNC1Second,
    dmHanzi,
};

// How the caller wants the text carried; ceAuto lets the encoder choose.
enum TContentEncoding : uint8_t {
    ceAuto,
    ceNumeric,
    ceAlphanumeric,
    ceISO88591,
    ceUTF8BOM,
    ceUTF8,
};

}  // namespace kavrel
