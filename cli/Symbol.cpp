/*
 * Encodes prepared text as a QR Code symbol, lays its matrix out as a grid with a margin and
 * describes the result as lines or JSON. EncodeSymbol comes first: GridOf needs the matrix it
 * makes, and the two fact printers need the facts it fills in only on request. When it returns
 * nothing, TooLongMessage supplies the explanation for the same level letter.
 */
#include "cli/Symbol.h"

#include <utility>

#include "qrcode/Encoder.h"
#include "qrcode/ModeTables.h"
#include "qrcode/Version.h"

namespace kavrel::cli {

namespace {

int32_t CapacityBits(int32_t Version, const TErrorCorrectionLevel& Level) {
    // Data codewords are all codewords less those for error correction. Version 1 at level L has
    // 26 - 7 = 19 of them, or 152 bits.
    const auto Table = TVersion::ForNumber(Version);
    return 8 * (Table->CodewordCount() - Table->LevelBlocks(Level).ECTotal());
}

const char* ModeName(TDataMode Mode) {
    return Mode == dmNumeric ? "numeric" : Mode == dmAlphanumeric ? "alphanumeric" : "byte";
}

const char* EncodingName(TDataMode Mode, TContentEncoding Encoding) {
    // The character encoding only matters for bytes; digits and alphanumeric text are named after
    // their mode.
    if (Mode != dmByte) return ModeName(Mode);
    return Encoding == ceISO88591 ? "latin1" : Encoding == ceUTF8BOM ? "utf8-bom" : "utf8";
}

}  // namespace

TErrorCorrectionLevel LevelOf(char Letter) {
    TErrorCorrectionLevel Level;
    // The format codes of the QR standard do not follow the strength of the levels: L is 1, M is
    // 0, Q is 3 and H is 2. Any letter other than M, Q or H counts as L.
    Level.SetFormatCode(Letter == 'M' ? 0 : Letter == 'Q' ? 3 : Letter == 'H' ? 2 : 1);
    return Level;
}

std::optional<TSymbol> EncodeSymbol(const TPreparedText& Text, char Letter, bool WithFacts) {
    const TErrorCorrectionLevel Level = LevelOf(Letter);
    std::optional<TSymbol> Symbol(std::in_place);
    TEncoder Encoder;
    Encoder.EncodeContent(Text.Content, Text.Encoding, Level, Symbol->Code);
    // A missing matrix means that no version holds the text; everything below relies on there
    // being one.
    if (Symbol->Code.Matrix() == nullptr) return std::nullopt;

    TEncoder::TCarried Carried = TEncoder::Carried(Text.Content, Text.Encoding);
    const TDataMode Mode = Carried.Mode;
    Symbol->Payload = std::move(Carried.Bytes);
    // A batch stops here, as it uses only Code and Payload and can skip the penalty scoring.
    if (!WithFacts) return Symbol;
    const int32_t Version = Symbol->Code.VersionNumber();
    // Characters as the count indicator counts them: the payload's bytes in every mode.
    const auto Count = int32_t(Symbol->Payload.size());

    TSymbolFacts& Facts = Symbol->Facts;
    Facts.Mode = ModeName(Mode);
    Facts.Encoding = EncodingName(Mode, Carried.Encoding);
    Facts.Level = Letter;
    Facts.Version = Version;
    Facts.Side = Symbol->Code.Matrix()->Width();
    Facts.Mask = Symbol->Code.MaskIndex();
    // The final matrix is the candidate the mask search kept, so its score is the chosen mask's.
    Facts.Penalty = TEncoder::TotalPenalty(*Symbol->Code.Matrix());
    // The 4 is the mode indicator's length in bits. "HELLO" in alphanumeric mode and version 1
    // takes 4 + 9 + 28 = 41 bits.
    Facts.DataBits = int32_t(4 + CountIndicatorLength(Mode, Version) + SegmentDataBits(Mode, Count));
    Facts.CapacityBits = CapacityBits(Version, Level);
    // Counts what still fits without moving to a larger version: version 1 at level L holds 25
    // alphanumeric characters, so "HELLO" leaves 20.
    Facts.MoreFit = CharacterCapacity(Mode, Version, Level) - Count;
    Facts.Unit = Mode == dmNumeric ? "digits" : Mode == dmAlphanumeric ? "characters" : "bytes";
    return Symbol;
}

std::string TooLongMessage(char Letter) {
    const TErrorCorrectionLevel Level = LevelOf(Letter);
    // Version 40 is the largest, so its capacities are the limits. At level L that is 2953 bytes,
    // or 2950 after the 3-byte mark.
    const int32_t Bytes = CharacterCapacity(dmByte, 40, Level);
    return "the text is too long for a QR Code symbol at level " + std::string(1, Letter) +
           ": one symbol holds at most " + std::to_string(CharacterCapacity(dmNumeric, 40, Level)) + " digits, or " +
           std::to_string(CharacterCapacity(dmAlphanumeric, 40, Level)) +
           " characters from 0-9, A-Z, space and $ % * + - . / :, or " + std::to_string(Bytes) +
           " bytes of other text (" + std::to_string(Bytes - 3) +
           " bytes of UTF-8 beyond Latin-1, which carries a 3-byte mark first)";
}

picture::TModuleGrid GridOf(const TQRCode& Code, int32_t Margin) {
    const TByteMatrix& Matrix = *Code.Matrix();
    picture::TModuleGrid Grid;
    // The margin is added on both sides: 21 modules with a margin of 4 give a side of 29, and cell
    // (0, 0) lands at index 4 * 29 + 4 = 120. The grid starts all light, so the loops need not
    // touch the margin.
    Grid.Side = Matrix.Width() + 2 * Margin;
    Grid.Dark.assign(size_t(Grid.Side) * size_t(Grid.Side), 0);
    for (int32_t y = 0; y < Matrix.Height(); ++y)
        for (int32_t x = 0; x < Matrix.Width(); ++x)
            Grid.Dark[size_t(y + Margin) * size_t(Grid.Side) + size_t(x + Margin)] = Matrix.GetCell(x, y) == 1;
    return Grid;
}

std::string FactsAsLines(const TSymbolFacts& Facts) {
    return "mode: " + Facts.Mode + "\nencoding: " + Facts.Encoding + "\nlevel: " + Facts.Level +
           "\nversion: " + std::to_string(Facts.Version) + "\nside: " + std::to_string(Facts.Side) +
           "\nmask: " + std::to_string(Facts.Mask) + "\npenalty: " + std::to_string(Facts.Penalty) +
           "\ndata_bits: " + std::to_string(Facts.DataBits) + "\ncapacity_bits: " + std::to_string(Facts.CapacityBits) +
           "\nmore_fit: " + std::to_string(Facts.MoreFit) + " " + Facts.Unit + "\n";
}

std::string FactsAsJson(const TSymbolFacts& Facts) {
    // Nothing is escaped, which works because EncodeSymbol fills the strings from fixed words; a
    // field with free text would need escaping.
    return "{\"mode\":\"" + Facts.Mode + "\",\"encoding\":\"" + Facts.Encoding + "\",\"level\":\"" + Facts.Level +
           "\",\"version\":" + std::to_string(Facts.Version) + ",\"side\":" + std::to_string(Facts.Side) +
           ",\"mask\":" + std::to_string(Facts.Mask) + ",\"penalty\":" + std::to_string(Facts.Penalty) +
           ",\"data_bits\":" + std::to_string(Facts.DataBits) +
           ",\"capacity_bits\":" + std::to_string(Facts.CapacityBits) +
           ",\"more_fit\":" + std::to_string(Facts.MoreFit) + ",\"more_fit_unit\":\"" + Facts.Unit + "\"}\n";
}

}  // namespace kavrel::cli
