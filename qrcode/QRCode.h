// The result of one encoding: data mode, level, version, mask and the module matrix.
#pragma once

#include <cstdint>
#include <memory>

#include "qrcode/ByteMatrix.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/Types.h"

namespace kavrel {

class TQRCode {
public:
    TQRCode() = default;

    TDataMode DataMode() const { return FDataMode; }
    void SetDataMode(TDataMode Value) { FDataMode = Value; }
    // The record's own copy of the level, or nullptr before one was written.
    const TErrorCorrectionLevel* Level() const { return FLevel.get(); }
    // Keeps a copy of Value; the caller's object stays the caller's.
    void SetLevel(const TErrorCorrectionLevel& Value);
    // Version 1..40, or -1 before it is set.
    int32_t VersionNumber() const { return FVersionNumber; }
    void SetVersionNumber(int32_t Value) { FVersionNumber = Value; }
    // Data mask 0..7, or -1 before it is set.
    int32_t MaskIndex() const { return FMaskIndex; }
    void SetMaskIndex(int32_t Value) { FMaskIndex = Value; }
    // The final matrix, or nullptr; the record keeps ownership.
    const TByteMatrix* Matrix() const { return FMatrix.get(); }
    // Takes ownership of Value, releasing the matrix held before.
    void SetMatrix(std::unique_ptr<TByteMatrix> Value) { FMatrix = std::move(Value); }

private:
    TDataMode FDataMode = dmTerminator;
    std::unique_ptr<TErrorCorrectionLevel> FLevel;
    int32_t FVersionNumber = -1;
    int32_t FMaskIndex = -1;
    std::unique_ptr<TByteMatrix> FMatrix;
};

}  // namespace kavrel
