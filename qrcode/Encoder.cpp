// The whole encoding of one text, and the choice of its data mask.
#include "qrcode/Encoder.h"

#include <limits>
#include <memory>

#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"
#include "qrcode/ModeTables.h"
#include "qrcode/Version.h"

namespace kavrel {

namespace {

// Every character costs at least 10/3 bits (numeric), and the largest symbol holds
// 2956 × 8 bits: a longer text fits nowhere, so its bits need not be built.
constexpr size_t MaxCharacters = 2956 * 8 * 3 / 10;

// The smallest version that holds header, count indicator and data: estimated first with
// version 1's count length, then again with the provisional version's.
std::unique_ptr<TVersion> ChooseVersion(TDataMode Mode, int32_t HeaderBits, int32_t DataBits,
                                        const TErrorCorrectionLevel& Level)
{
    const int32_t FirstEstimate = HeaderBits + CountIndicatorLength(Mode, *TVersion::ForNumber(1)) + DataBits;
    const std::unique_ptr<TVersion> Provisional = TVersion::SmallestFitting(FirstEstimate, Level);
    if (!Provisional) {
        return nullptr;
    }
    const int32_t SecondEstimate = HeaderBits + CountIndicatorLength(Mode, *Provisional) + DataBits;
    return TVersion::SmallestFitting(SecondEstimate, Level);
}

}  // namespace

void TEncoder::EncodeContent(const std::u16string& Content, TContentEncoding Encoding,
                             const TErrorCorrectionLevel& Level, TQRCode& QRCode)
{
    TBitArray DataBits;
    TBitArray HeaderBits;
    const TDataMode Mode = SelectMode(Content, Encoding);
    const std::u16string Filtered = FilterText(Content, Mode, Encoding);
    if (Filtered.size() > MaxCharacters) {
        return;
    }
    AddContentBits(Filtered, Mode, DataBits, Encoding);
    AddModeIndicator(Mode, HeaderBits);

    const std::unique_ptr<TVersion> Version = ChooseVersion(Mode, HeaderBits.Size(), DataBits.Size(), Level);
    if (!Version) {
        return;
    }

    TBitArray Combined;
    Combined.AddBitArray(HeaderBits);
    const int32_t Count = Mode == dmByte ? DataBits.ByteCount() : static_cast<int32_t>(Filtered.size());
    AddCharacterCount(Count, Version->Number(), Mode, Combined);
    Combined.AddBitArray(DataBits);

    const TECBlocks& Blocks = Version->LevelBlocks(Level);
    const int32_t DataCodewords = Version->CodewordCount() - Blocks.ECTotal();
    TerminateAndPad(DataCodewords, Combined);
    TBitArray Final;
    InterleaveBlocks(Combined, Version->CodewordCount(), DataCodewords, Blocks.BlockTotal(), Final);

    QRCode.SetLevel(Level);
    QRCode.SetDataMode(Mode);
    QRCode.SetVersionNumber(Version->Number());

    const int32_t Side = Version->SideLength();
    {
        TByteMatrix Scratch(Side, Side);
        QRCode.SetMaskIndex(ChooseMask(Final, Level, Version->Number(), Scratch));
    }
    auto Matrix = std::make_unique<TByteMatrix>(Side, Side);
    TMatrixUtil Builder;
    Builder.BuildSymbolMatrix(Final, *QRCode.Level(), QRCode.VersionNumber(), QRCode.MaskIndex(), *Matrix);
    QRCode.SetMatrix(std::move(Matrix));
}

int32_t TEncoder::ChooseMask(const TBitArray& Bits, const TErrorCorrectionLevel& Level, int32_t VersionNumber,
                             TByteMatrix& Matrix)
{
    int32_t BestPenalty = std::numeric_limits<int32_t>::max();
    int32_t BestMask = -1;
    for (int32_t Mask = 0; Mask < 8; ++Mask) {
        TMatrixUtil Builder;
        Builder.BuildSymbolMatrix(Bits, Level, VersionNumber, Mask, Matrix);
        const int32_t Penalty = TotalPenalty(Matrix);
        // Strictly lower only: on equal penalties the lower mask stays.
        if (Penalty < BestPenalty) {
            BestPenalty = Penalty;
            BestMask = Mask;
        }
    }
    return BestMask;
}

int32_t TEncoder::TotalPenalty(const TByteMatrix& Matrix)
{
    return TMaskUtil::RunPenalty(Matrix) + TMaskUtil::BlockPenalty(Matrix) + TMaskUtil::FinderLikePenalty(Matrix)
        + TMaskUtil::BalancePenalty(Matrix);
}

}  // namespace kavrel
