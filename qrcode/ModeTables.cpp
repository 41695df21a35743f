/*
 * Works out how many bits a text costs in a mode and how many characters fit a symbol. The table,
 * indexed by mode, supplies the indicators and count lengths. CharacterCapacity takes the header
 * bits off the data bits and inverts the packing of SegmentDataBits, so the two must change
 * together.
 */
#include "qrcode/ModeTables.h"

namespace kavrel {

namespace {

// Zero CountBits mark the modes given no count length here.
struct TModeRow {
    int32_t Indicator;
    int32_t CountBits[3];  // versions 1-9, 10-26, 27-40
};

// Indexed by TDataMode.
constexpr TModeRow ModeTable[10] = {
    {0x0, {0, 0, 0}},     // dmTerminator
    {0x1, {10, 12, 14}},  // dmNumeric
    {0x2, {9, 11, 13}},   // dmAlphanumeric
    {0x3, {0, 0, 0}},     // dmStructuredAppend
    {0x4, {8, 16, 16}},   // dmByte
    {0x7, {0, 0, 0}},     // dmECI
    {0x8, {8, 10, 12}},   // dmKanji
    {0x5, {0, 0, 0}},     // dmFNC1First
    {0x9, {0, 0, 0}},     // dmFNC1Second
    {0xD, {8, 10, 12}},   // dmHanzi
};

}  // namespace

int32_t ModeIndicatorValue(TDataMode Mode) { return Mode < 10 ? ModeTable[Mode].Indicator : 0; }

int32_t CountIndicatorLength(TDataMode Mode, int32_t VersionNumber) {
    if (Mode >= 10) {
        return 0;
    }
    // The number is not checked: anything above 26 takes the last length.
    const int32_t Range = VersionNumber <= 9 ? 0 : VersionNumber <= 26 ? 1 : 2;
    return ModeTable[Mode].CountBits[Range];
}

int32_t CountIndicatorLength(TDataMode Mode, const TVersion& Version) {
    return CountIndicatorLength(Mode, Version.Number());
}

int64_t SegmentDataBits(TDataMode Mode, int64_t Count) {
    switch (Mode) {
        // For 8 digits, two full groups and a rest of 2 give 20 + 7 = 27 bits.
        case dmNumeric: return 10 * (Count / 3) + (Count % 3 == 0 ? 0 : Count % 3 == 1 ? 4 : 7);
        case dmAlphanumeric: return 11 * (Count / 2) + 6 * (Count % 2);
        case dmByte: return 8 * Count;
        default: return 0;
    }
}

int32_t CharacterCapacity(TDataMode Mode, int32_t VersionNumber, const TErrorCorrectionLevel& Level) {
    const std::unique_ptr<TVersion> Version = TVersion::ForNumber(VersionNumber);
    if (!Version) {
        return 0;
    }
    const int32_t DataBits = 8 * (Version->CodewordCount() - Version->LevelBlocks(Level).ECTotal()) -
                             4 /* mode indicator */ - CountIndicatorLength(Mode, VersionNumber);
    int32_t Units = 0;
    switch (Mode) {
        case dmNumeric: {
            // With 138 bits, 13 groups leave 8, room for two more digits: 41.
            const int32_t Rest = DataBits % 10;
            Units = 3 * (DataBits / 10) + (Rest >= 7 ? 2 : Rest >= 4 ? 1 : 0);
            break;
        }
        case dmAlphanumeric: Units = 2 * (DataBits / 11) + (DataBits % 11 >= 6 ? 1 : 0); break;
        case dmByte: Units = DataBits / 8; break;
        default: return 0;
    }
    // A 10-bit count states at most 1023, so a larger result is cut to that.
    const int32_t CountLimit = (1 << CountIndicatorLength(Mode, VersionNumber)) - 1;
    return Units < CountLimit ? Units : CountLimit;
}

}  // namespace kavrel
