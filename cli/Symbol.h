// One text encoded at a chosen level, with the facts --info reports and the
// limits the too-long message states.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/TextInput.h"
#include "picture/ModuleGrid.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/QRCode.h"

namespace kavrel::cli {

// The level of the letter L, M, Q or H.
TErrorCorrectionLevel LevelOf(char Letter);

struct TSymbolFacts {
    std::string Mode;      // numeric, alphanumeric or byte
    std::string Encoding;  // numeric, alphanumeric, latin1, utf8-bom or utf8
    char Level = 'L';
    int32_t Version = 0;       // 1..40
    int32_t Side = 0;          // modules, without the quiet zone
    int32_t Mask = 0;          // 0..7
    int32_t Penalty = 0;       // of the chosen mask, the lowest of the eight
    int32_t DataBits = 0;      // mode indicator, count indicator and data
    int32_t CapacityBits = 0;  // 8 × data codewords at this version and level
    int32_t MoreFit = 0;       // characters (bytes in byte mode) this version still holds
    std::string Unit;          // what MoreFit counts: digits, characters or bytes
};

struct TSymbol {
    TQRCode Code;
    TSymbolFacts Facts;
    std::string Payload;  // the bytes a reader must return
};

// Encodes Text at the level of Letter through TEncoder::EncodeContent, the
// road the window takes at level L. Empty when no version holds the text.
// The facts are filled only WithFacts: scoring the final matrix once more
// costs a batch more than the whole PNG.
std::optional<TSymbol> EncodeSymbol(const TPreparedText& Text, char Letter, bool WithFacts = true);

// "the text is too long for a QR Code symbol at level X: ..." with the limits
// of version 40 at that level, as the window says them for level L.
std::string TooLongMessage(char Letter);

// The symbol's modules with Margin light modules on each side.
picture::TModuleGrid GridOf(const TQRCode& Code, int32_t Margin);

// The facts as "key: value" lines, and as one JSON object on one line.
std::string FactsAsLines(const TSymbolFacts& Facts);
std::string FactsAsJson(const TSymbolFacts& Facts);

}  // namespace kavrel::cli
