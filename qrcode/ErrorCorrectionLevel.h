// An error-correction level of ISO/IEC 18004 by its two-bit format code
// (L 1, M 0, Q 3, H 2).
#pragma once

#include <cstdint>

namespace kavrel {

class TErrorCorrectionLevel {
public:
    // The format code reads 0 until the creator sets it.
    TErrorCorrectionLevel() = default;

    int32_t FormatCode() const { return FFormatCode; }
    void SetFormatCode(int32_t Value) { FFormatCode = Value; }
    void Assign(const TErrorCorrectionLevel& Source) { FFormatCode = Source.FFormatCode; }
    // Position of this level's block layout in a version, stored L, M, Q, H: 0..3.
    int32_t LayoutIndex() const;

private:
    int32_t FFormatCode = 0;
};

}  // namespace kavrel
