#include "qrcode/QRCodeSymbol.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <memory>
#include <utility>

#include "qrcode/Encoder.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/ModeTables.h"
#include "qrcode/QRCode.h"

namespace kavrel {

namespace {

constexpr int32_t LevelLFormatCode = 1;
constexpr int32_t MaxQuietZoneSize = 100;
constexpr int32_t LargestVersion = 40;

TErrorCorrectionLevel LevelL() {
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(LevelLFormatCode);
    return Level;
}

// The modules of one symbol, one bit each, column after column.
struct TPackedSymbol {
    int32_t Side = 0;
    std::array<uint64_t, (177 * 177 + 63) / 64> Bits{};

    // The 64 modules from Index on (fewer at the end of the store), as one word.
    uint64_t WordAt(int32_t Index) const {
        const auto Word = static_cast<size_t>(Index) >> 6;
        const int32_t Shift = Index & 63;
        uint64_t Value = Bits[Word] >> Shift;
        if (Shift != 0 && Word + 1 < Bits.size()) {
            Value |= Bits[Word + 1] << (64 - Shift);
        }
        return Value;
    }
};

// Runs the encoder at level L and keeps only the modules, on the stack: every object of the
// encoding is released before the grid is allocated, so their heap is never held together.
TPackedSymbol EncodePacked(const std::u16string& Text, TContentEncoding Encoding) {
    TEncoder Encoder;
    TQRCode QRCode;
    Encoder.EncodeContent(Text, Encoding, LevelL(), QRCode);
    // Once a version holds the text, no consistency check of the encoding can fail.
    assert(!Encoder.Failed());

    TPackedSymbol Packed;
    if (const TByteMatrix* Matrix = QRCode.Matrix()) {
        const int32_t Side = Matrix->Width();
        Packed.Side = Side;
        for (int32_t Y = 0; Y < Side; ++Y) {
            const std::span<const uint8_t> Row = Matrix->Cells()[static_cast<size_t>(Y)];
            for (int32_t X = 0, Index = Y; X < Side; ++X, Index += Side) {
                // The mask search leaves no cell empty.
                assert(Row[static_cast<size_t>(X)] == LightModule || Row[static_cast<size_t>(X)] == DarkModule);
                Packed.Bits[static_cast<size_t>(Index) >> 6] |=
                    static_cast<uint64_t>(Row[static_cast<size_t>(X)] == DarkModule) << (Index & 63);
            }
        }
    }
    return Packed;
}

}  // namespace

T2DBooleanArray EncodeToModuleGrid(const std::u16string& Text, TContentEncoding Encoding) {
    const TPackedSymbol Packed = EncodePacked(Text, Encoding);
    T2DBooleanArray Grid;
    Grid.reserve(static_cast<size_t>(Packed.Side));
    for (int32_t X = 0; X < Packed.Side; ++X) {
        // A new column is all light: only its dark modules are written.
        std::vector<bool>& Column = Grid.emplace_back(static_cast<size_t>(Packed.Side));
        for (int32_t Y = 0; Y < Packed.Side; Y += 64) {
            uint64_t Dark = Packed.WordAt(X * Packed.Side + Y);
            if (Packed.Side - Y < 64) {
                Dark &= (uint64_t{1} << (Packed.Side - Y)) - 1;
            }
            for (; Dark != 0; Dark &= Dark - 1) {
                Column[static_cast<size_t>(Y + std::countr_zero(Dark))] = true;
            }
        }
    }
    return Grid;
}

int32_t CapacityAtLevelL(TDataMode Mode, int32_t VersionNumber) {
    return CharacterCapacity(Mode, VersionNumber, LevelL());
}

TQRCodeSymbol::TQRCodeSymbol() = default;

const std::u16string& TQRCodeSymbol::Text() const { return FText; }

void TQRCodeSymbol::SetText(const std::u16string& Value) {
    if (Value == FText) {
        return;
    }
    FText = Value;
    Rebuild();
}

TContentEncoding TQRCodeSymbol::ContentEncoding() const { return FContentEncoding; }

void TQRCodeSymbol::SetContentEncoding(TContentEncoding Value) {
    if (Value == FContentEncoding) {
        return;
    }
    FContentEncoding = Value;
    Rebuild();
}

int32_t TQRCodeSymbol::QuietZoneSize() const { return FQuietZoneSize; }

void TQRCodeSymbol::SetQuietZoneSize(int32_t Value) {
    if (Value == FQuietZoneSize || Value < 0 || Value > MaxQuietZoneSize) {
        return;
    }
    FQuietZoneSize = Value;
    Rebuild();
}

int32_t TQRCodeSymbol::RowCount() const { return FRowCount; }

int32_t TQRCodeSymbol::ColumnCount() const { return FColumnCount; }

bool TQRCodeSymbol::IsDark(int32_t Row, int32_t Column) const {
    // In 64 bits, so that rows and columns near the ends of the 32-bit range cannot overflow.
    const int64_t DY = int64_t{Row} - FQuietZoneSize;
    const int64_t DX = int64_t{Column} - FQuietZoneSize;
    if (DY < 0 || DX < 0 || DY >= FRowCount - 2 * FQuietZoneSize || DX >= FColumnCount - 2 * FQuietZoneSize) {
        return false;
    }
    // Rebuild sets the grid and the counts together, so they agree after every encoding that
    // returns. An exception out of the encoding (an exhausted heap) after SetQuietZoneSize has
    // stored its new zone leaves the counts of the old zone beside the old grid; the grid's own
    // size keeps the read inside it then.
    const auto N = static_cast<int64_t>(FModules.size());
    if (DX >= N || DY >= N) {
        return false;
    }
    return FModules[static_cast<size_t>(DX)][static_cast<size_t>(DY)];
}

int32_t TQRCodeSymbol::Version() const { return FVersion; }

TDataMode TQRCodeSymbol::DataMode() const { return FDataMode; }

TContentEncoding TQRCodeSymbol::ByteEncoding() const { return FByteEncoding; }

const std::string& TQRCodeSymbol::Payload() const { return FPayload; }

int32_t TQRCodeSymbol::SpareCapacity() const { return FSpareCapacity; }

int32_t TQRCodeSymbol::SpareCapacityInLargest() const { return FSpareCapacityInLargest; }

void TQRCodeSymbol::Rebuild() {
    T2DBooleanArray Grid = EncodeToModuleGrid(FText, FContentEncoding);
    FModules = std::move(Grid);
    const auto N = static_cast<int32_t>(FModules.size());
    FRowCount = 2 * FQuietZoneSize + N;
    FColumnCount = FRowCount;
    DescribeSymbol();
}

// The encoder's own choices made again (mode, filter, bytes), so the facts
// cannot drift from what the symbol holds; the version follows from the side.
void TQRCodeSymbol::DescribeSymbol() {
    const auto N = static_cast<int32_t>(FModules.size());
    FVersion = N >= 21 ? (N - 17) / 4 : 0;
    FDataMode = dmTerminator;
    FByteEncoding = FContentEncoding;
    FPayload.clear();
    FSpareCapacity = 0;
    FSpareCapacityInLargest = 0;
    if (FVersion == 0) {
        return;
    }
    TEncoder::TCarried Carried = TEncoder::Carried(FText, FContentEncoding);
    const auto Units = static_cast<int32_t>(Carried.Bytes.size());
    FDataMode = Carried.Mode;
    FByteEncoding = Carried.Encoding;
    FPayload = std::move(Carried.Bytes);
    FSpareCapacity = std::max(0, CapacityAtLevelL(FDataMode, FVersion) - Units);
    FSpareCapacityInLargest = std::max(0, CapacityAtLevelL(FDataMode, LargestVersion) - Units);
}

}  // namespace kavrel
