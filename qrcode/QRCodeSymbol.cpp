#include "qrcode/QRCodeSymbol.h"

#include "qrcode/Encoder.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/QRCode.h"

namespace kavrel {

namespace {

constexpr int32_t LevelLFormatCode = 1;
constexpr int32_t MaxQuietZoneSize = 100;

}  // namespace

T2DBooleanArray EncodeToModuleGrid(const std::u16string& Text, TContentEncoding Encoding)
{
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(LevelLFormatCode);
    TEncoder Encoder;
    TQRCode QRCode;
    Encoder.EncodeContent(Text, Encoding, Level, QRCode);

    T2DBooleanArray Grid;
    if (const TByteMatrix* Matrix = QRCode.Matrix()) {
        const int32_t N = Matrix->Width();
        Grid.assign(static_cast<size_t>(N), std::vector<bool>(static_cast<size_t>(N)));
        for (int32_t X = 0; X < N; ++X) {
            for (int32_t Y = 0; Y < N; ++Y) {
                // Only a dark cell counts as dark: light and the empty marker are light.
                Grid[X][Y] = Matrix->GetCell(X, Y) == 1;
            }
        }
    }
    return Grid;
}

TQRCodeSymbol::TQRCodeSymbol() = default;

const std::u16string& TQRCodeSymbol::Text() const
{
    return FText;
}

void TQRCodeSymbol::SetText(const std::u16string& Value)
{
    if (Value == FText) {
        return;
    }
    FText = Value;
    Rebuild();
}

TContentEncoding TQRCodeSymbol::ContentEncoding() const
{
    return FContentEncoding;
}

void TQRCodeSymbol::SetContentEncoding(TContentEncoding Value)
{
    if (Value == FContentEncoding) {
        return;
    }
    FContentEncoding = Value;
    Rebuild();
}

int32_t TQRCodeSymbol::QuietZoneSize() const
{
    return FQuietZoneSize;
}

void TQRCodeSymbol::SetQuietZoneSize(int32_t Value)
{
    if (Value == FQuietZoneSize || Value < 0 || Value > MaxQuietZoneSize) {
        return;
    }
    FQuietZoneSize = Value;
    Rebuild();
}

int32_t TQRCodeSymbol::RowCount() const
{
    return FRowCount;
}

int32_t TQRCodeSymbol::ColumnCount() const
{
    return FColumnCount;
}

bool TQRCodeSymbol::IsDark(int32_t Row, int32_t Column) const
{
    const int32_t DY = Row - FQuietZoneSize;
    const int32_t DX = Column - FQuietZoneSize;
    if (DY < 0 || DX < 0 || DY >= FRowCount - 2 * FQuietZoneSize || DX >= FColumnCount - 2 * FQuietZoneSize) {
        return false;
    }
    // After a failed re-encoding the counts may describe another quiet zone than the grid's.
    const auto N = static_cast<int32_t>(FModules.size());
    if (DX >= N || DY >= N) {
        return false;
    }
    return FModules[DX][DY];
}

void TQRCodeSymbol::Rebuild()
{
    T2DBooleanArray Grid = EncodeToModuleGrid(FText, FContentEncoding);
    FModules = std::move(Grid);
    const auto N = static_cast<int32_t>(FModules.size());
    FRowCount = 2 * FQuietZoneSize + N;
    FColumnCount = FRowCount;
}

}  // namespace kavrel
