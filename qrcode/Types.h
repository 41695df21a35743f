// Shared value types of the encoder: arrays, data modes and encoding options.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavrel {

using TByteArray = std::vector<uint8_t>;
using TIntegerArray = std::vector<int32_t>;
// Rows of bytes in one row-major block: element [y][x] is column x of row y.
class T2DByteArray {
public:
    T2DByteArray() = default;
    T2DByteArray(size_t Rows, size_t Columns, uint8_t Value)
        : FBytes(Rows * Columns, Value), FRows(Rows), FColumns(Columns) {}

    // Number of rows.
    size_t size() const { return FRows; }
    std::span<uint8_t> operator[](size_t Row) {
        assert(Row < FRows);
        return {FBytes.data() + Row * FColumns, FColumns};
    }
    std::span<const uint8_t> operator[](size_t Row) const {
        assert(Row < FRows);
        return {FBytes.data() + Row * FColumns, FColumns};
    }
    // All cells, row after row.
    std::span<uint8_t> Bytes() { return FBytes; }
    std::span<const uint8_t> Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    size_t FRows = 0;
    size_t FColumns = 0;
};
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
