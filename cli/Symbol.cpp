#include "cli/Symbol.h"

#include "qrcode/Encoder.h"
#include "qrcode/ModeTables.h"
#include "qrcode/Version.h"

namespace kavrel::cli {

namespace {

// Data bits of Count characters (bytes in byte mode): numeric 10 bits per 3
// digits, 4 or 7 for a last 1 or 2; alphanumeric 11 per pair, 6 for a last one.
int64_t SegmentBits(TDataMode Mode, int64_t Count) {
    switch (Mode) {
        case dmNumeric: return 10 * (Count / 3) + (Count % 3 == 0 ? 0 : Count % 3 == 1 ? 4 : 7);
        case dmAlphanumeric: return 11 * (Count / 2) + 6 * (Count % 2);
        default: return 8 * Count;
    }
}

int32_t CapacityBits(int32_t Version, const TErrorCorrectionLevel& Level) {
    const auto Table = TVersion::ForNumber(Version);
    return 8 * (Table->CodewordCount() - Table->LevelBlocks(Level).ECTotal());
}

const char* ModeName(TDataMode Mode) {
    return Mode == dmNumeric ? "numeric" : Mode == dmAlphanumeric ? "alphanumeric" : "byte";
}

const char* EncodingName(TDataMode Mode, TContentEncoding Encoding) {
    if (Mode != dmByte) return ModeName(Mode);
    return Encoding == ceISO88591 ? "latin1" : Encoding == ceUTF8BOM ? "utf8-bom" : "utf8";
}

// Characters of the segment as the count indicator counts them.
int32_t SegmentCount(const std::u16string& Filtered, TDataMode Mode, TContentEncoding Encoding) {
    return Mode == dmByte ? int32_t(TEncoder::ByteSegmentLength(Filtered, Encoding)) : int32_t(Filtered.size());
}

}  // namespace

TErrorCorrectionLevel LevelOf(char Letter) {
    TErrorCorrectionLevel Level;
    Level.SetFormatCode(Letter == 'M' ? 0 : Letter == 'Q' ? 3 : Letter == 'H' ? 2 : 1);
    return Level;
}

int32_t MostCharacters(TDataMode Mode, int32_t Version, const TErrorCorrectionLevel& Level) {
    const int64_t Room = CapacityBits(Version, Level) - 4 - CountIndicatorLength(Mode, Version);
    const int64_t CountLimit = (int64_t(1) << CountIndicatorLength(Mode, Version)) - 1;
    // Each character takes at least 8/3 bits, so the answer lies below Room * 3 / 8 + 1.
    int64_t Low = 0, High = Room * 3 / 8 + 1;
    while (Low < High) {
        const int64_t Middle = (Low + High + 1) / 2;
        if (SegmentBits(Mode, Middle) <= Room)
            Low = Middle;
        else
            High = Middle - 1;
    }
    return int32_t(std::min(Low, CountLimit));
}

std::optional<TSymbol> EncodeSymbol(const TPreparedText& Text, char Letter, bool WithFacts) {
    const TErrorCorrectionLevel Level = LevelOf(Letter);
    std::optional<TSymbol> Symbol(std::in_place);
    TEncoder Encoder;
    Encoder.EncodeContent(Text.Content, Text.Encoding, Level, Symbol->Code);
    if (Symbol->Code.Matrix() == nullptr) return std::nullopt;

    TContentEncoding Resolved = Text.Encoding;
    const TDataMode Mode = TEncoder::SelectMode(Text.Content, Resolved);
    const std::u16string Filtered = TEncoder::FilterText(Text.Content, Mode, Resolved);
    Symbol->Payload = PayloadBytes(Filtered, Resolved);
    if (!WithFacts) return Symbol;
    const int32_t Version = Symbol->Code.VersionNumber();
    const int32_t Count = SegmentCount(Filtered, Mode, Resolved);

    TSymbolFacts& Facts = Symbol->Facts;
    Facts.Mode = ModeName(Mode);
    Facts.Encoding = EncodingName(Mode, Resolved);
    Facts.Level = Letter;
    Facts.Version = Version;
    Facts.Side = Symbol->Code.Matrix()->Width();
    Facts.Mask = Symbol->Code.MaskIndex();
    // The final matrix is the candidate the mask search kept, so its score is the chosen mask's.
    Facts.Penalty = TEncoder::TotalPenalty(*Symbol->Code.Matrix());
    Facts.DataBits = int32_t(4 + CountIndicatorLength(Mode, Version) + SegmentBits(Mode, Count));
    Facts.CapacityBits = CapacityBits(Version, Level);
    Facts.MoreFit = MostCharacters(Mode, Version, Level) - Count;
    Facts.Unit = Mode == dmNumeric ? "digits" : Mode == dmAlphanumeric ? "characters" : "bytes";
    return Symbol;
}

std::string TooLongMessage(char Letter) {
    const TErrorCorrectionLevel Level = LevelOf(Letter);
    const int32_t Bytes = MostCharacters(dmByte, 40, Level);
    return "the text is too long for a QR Code symbol at level " + std::string(1, Letter) +
           ": one symbol holds at most " + std::to_string(MostCharacters(dmNumeric, 40, Level)) + " digits, or " +
           std::to_string(MostCharacters(dmAlphanumeric, 40, Level)) +
           " characters from 0-9, A-Z, space and $ % * + - . / :, or " + std::to_string(Bytes) +
           " bytes of other text (" + std::to_string(Bytes - 3) +
           " bytes of UTF-8 beyond Latin-1, which carries a 3-byte mark first)";
}

picture::TModuleGrid GridOf(const TQRCode& Code, int32_t Margin) {
    const TByteMatrix& Matrix = *Code.Matrix();
    picture::TModuleGrid Grid;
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
    return "{\"mode\":\"" + Facts.Mode + "\",\"encoding\":\"" + Facts.Encoding + "\",\"level\":\"" + Facts.Level +
           "\",\"version\":" + std::to_string(Facts.Version) + ",\"side\":" + std::to_string(Facts.Side) +
           ",\"mask\":" + std::to_string(Facts.Mask) + ",\"penalty\":" + std::to_string(Facts.Penalty) +
           ",\"data_bits\":" + std::to_string(Facts.DataBits) +
           ",\"capacity_bits\":" + std::to_string(Facts.CapacityBits) +
           ",\"more_fit\":" + std::to_string(Facts.MoreFit) + ",\"more_fit_unit\":\"" + Facts.Unit + "\"}\n";
}

}  // namespace kavrel::cli
