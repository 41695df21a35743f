// The whole encoding of one text, and the choice of its data mask.
#include "qrcode/Encoder.h"

#include <algorithm>
#include <memory>

#include "qrcode/MaskSearch.h"
#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"
#include "qrcode/ModeTables.h"
#include "qrcode/Version.h"

namespace kavrel {

namespace {

// The largest symbol at level L holds 2956 data codewords: a segment of more bytes, or of
// more numeric or alphanumeric characters than 2956 × 8 bits carry at 10 bits for three,
// fits nowhere, and its bits need not be built (nor their count risk overflow).
constexpr int64_t MaxDataCodewords = 2956;
constexpr size_t MaxCharacters = MaxDataCodewords * 8 * 3 / 10;

bool FitsNowhere(const std::u16string& Text, TDataMode Mode, TContentEncoding Encoding) {
    if (Mode == dmByte) {
        return TEncoder::ByteSegmentLength(Text, Encoding) > MaxDataCodewords;
    }
    return Text.size() > MaxCharacters;
}

// The smallest version that holds header, count indicator and data: estimated first with
// version 1's count length, then again with the provisional version's.
std::unique_ptr<TVersion> ChooseVersion(TDataMode Mode, int32_t HeaderBits, int32_t DataBits,
                                        const TErrorCorrectionLevel& Level) {
    const int32_t FirstEstimate = HeaderBits + CountIndicatorLength(Mode, 1) + DataBits;
    std::unique_ptr<TVersion> Provisional = TVersion::SmallestFitting(FirstEstimate, Level);
    if (!Provisional) {
        return nullptr;
    }
    const int32_t SecondEstimate = HeaderBits + CountIndicatorLength(Mode, *Provisional) + DataBits;
    // Equal estimates (always so up to version 9) choose the same version again.
    if (SecondEstimate == FirstEstimate) {
        return Provisional;
    }
    return TVersion::SmallestFitting(SecondEstimate, Level);
}

// The data codewords of the symbol: mode indicator, character count and data bits, then
// terminator and padding up to the version's data capacity at Level.
TBitArray DataCodewords(TEncoder& Encoder, const TBitArray& HeaderBits, int32_t Count, const TBitArray& DataBits,
                        TDataMode Mode, const TVersion& Version, int32_t NumDataBytes) {
    TBitArray Combined;
    Combined.Reserve(8 * NumDataBytes);
    Combined.AddBitArray(HeaderBits);
    Encoder.AddCharacterCount(Count, Version.Number(), Mode, Combined);
    Combined.AddBitArray(DataBits);
    Encoder.TerminateAndPad(NumDataBytes, Combined);
    return Combined;
}

// The interleaved data and EC codewords of Text in the smallest version that holds it, and
// that version; an empty sequence and no version when none does. The segment's own arrays
// are released on return, before the symbol's matrix is made.
TBitArray FinalCodewords(TEncoder& Encoder, const std::u16string& Text, TDataMode Mode, TContentEncoding Encoding,
                         const TErrorCorrectionLevel& Level, std::unique_ptr<TVersion>& Version) {
    TBitArray DataBits;
    TBitArray HeaderBits;
    Encoder.AddContentBits(Text, Mode, DataBits, Encoding);
    TEncoder::AddModeIndicator(Mode, HeaderBits);
    Version = ChooseVersion(Mode, HeaderBits.Size(), DataBits.Size(), Level);
    if (!Version) {
        return {};
    }
    const TECBlocks& Blocks = Version->LevelBlocks(Level);
    const int32_t NumDataBytes = Version->CodewordCount() - Blocks.ECTotal();
    const int32_t Count = Mode == dmByte ? DataBits.ByteCount() : static_cast<int32_t>(Text.size());
    const TBitArray Combined = DataCodewords(Encoder, HeaderBits, Count, DataBits, Mode, *Version, NumDataBytes);
    TBitArray Final;
    Encoder.InterleaveBlocks(Combined, Version->CodewordCount(), NumDataBytes, Blocks.BlockTotal(), Final);
    return Final;
}

}  // namespace

const std::u16string& TEncoder::KeptText(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding,
                                         std::u16string& Filtered) {
    // Most texts lose nothing to the filter; those are encoded as they stand, without a copy.
    const bool KeepsAll =
        std::all_of(Content.begin(), Content.end(), [&](char16_t C) { return KeepsCharacter(C, Mode, Encoding); });
    if (KeepsAll) {
        return Content;
    }
    Filtered = FilterText(Content, Mode, Encoding);
    return Filtered;
}

void TEncoder::EncodeContent(const std::u16string& Content, TContentEncoding Encoding,
                             const TErrorCorrectionLevel& Level, TQRCode& QRCode) {
    const TDataMode Mode = SelectMode(Content, Encoding);
    std::u16string Filtered;
    const std::u16string& Text = KeptText(Content, Mode, Encoding, Filtered);
    if (FitsNowhere(Text, Mode, Encoding)) {
        return;
    }
    std::unique_ptr<TVersion> Version;
    const TBitArray Final = FinalCodewords(*this, Text, Mode, Encoding, Level, Version);
    if (!Version) {
        return;
    }

    QRCode.SetLevel(Level);
    QRCode.SetDataMode(Mode);
    QRCode.SetVersionNumber(Version->Number());
    // The mask search leaves the winning candidate in its matrix: that is the symbol.
    const int32_t Side = Version->SideLength();
    auto Matrix = std::make_unique<TByteMatrix>(Side, Side);
    QRCode.SetMaskIndex(ChooseMask(Final, Level, Version->Number(), *Matrix));
    QRCode.SetMatrix(std::move(Matrix));
}

int32_t TEncoder::ChooseMask(const TBitArray& Bits, const TErrorCorrectionLevel& Level, int32_t VersionNumber,
                             TByteMatrix& Matrix) {
    // Everything but the data is the same in all eight candidates: lay it once, with any
    // mask's format information to mark those cells, and let the search vary the rest.
    TMatrixUtil Builder;
    TMatrixUtil::FillEmpty(Matrix);
    Builder.LayFunctionPatterns(VersionNumber, Matrix);
    Builder.LayFormatInfo(Level, 0, Matrix);
    Builder.LayVersionInfo(VersionNumber, Matrix);
    FFailed = FFailed || Builder.Failed();
    return SearchMasks(Bits, Level, Matrix);
}

int32_t TEncoder::TotalPenalty(const TByteMatrix& Matrix) {
    return TMaskUtil::RunPenalty(Matrix) + TMaskUtil::BlockPenalty(Matrix) + TMaskUtil::FinderLikePenalty(Matrix) +
           TMaskUtil::BalancePenalty(Matrix);
}

}  // namespace kavrel
