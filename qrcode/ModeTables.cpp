#include "qrcode/ModeTables.h"

namespace kavrel {

namespace {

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
    const int32_t Range = VersionNumber <= 9 ? 0 : VersionNumber <= 26 ? 1 : 2;
    return ModeTable[Mode].CountBits[Range];
}

int32_t CountIndicatorLength(TDataMode Mode, const TVersion& Version) {
    return CountIndicatorLength(Mode, Version.Number());
}

}  // namespace kavrel
