// Every picture format of kavrel-cli at every level and encoding, read by two
// readers of separate lineage, zbarimg and quirc, to exactly the bytes put in;
// and the versions chosen per level against two other encoders, libqrencode
// and qrcodegen, as black boxes.
//
// Pictures reach the readers as a user's tools show them: PNG as written,
// SVG drawn by librsvg (rsvg-convert), txt and the terminal's half blocks
// drawn here as a terminal draws them into a 24-bit BMP. KAVREL_CLI_SWEEP=all
// runs every combination.
#include <qrencode.h>
#include <qrcodegen.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "picture/BmpWriter.h"
#include "tests/cli/CliSupport.h"
#include "tests/readers/ReaderTools.h"

namespace {

using namespace kavrel::clitest;

struct TEncodingCase {
    const char* Option;
    std::string Text;     // the bytes given to kavrel-cli
    std::string Payload;  // the bytes a reader must return
};

const std::vector<TEncodingCase>& Encodings() {
    static const std::vector<TEncodingCase> Cases = {
        {"auto", "Kavrel caf\xC3\xA9", "Kavrel caf\xE9"},
        {"auto", "Preis 5 \xE2\x82\xAC", "\xEF\xBB\xBFPreis 5 \xE2\x82\xAC"},
        {"numeric", "31415926535897932384626433", "31415926535897932384626433"},
        {"alphanumeric", "HTTPS://EXAMPLE.COM/A-1 $%*+", "HTTPS://EXAMPLE.COM/A-1 $%*+"},
        {"latin1", "gr\xC3\xBC\xC3\x9F dich", "gr\xFC\xDF dich"},
        {"utf8-bom", "\xD0\x9F\xD1\x80\xD0\xB8", "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8"},
        {"utf8", "\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 ok"},
        {"raw", std::string("\x00\x01\xFF\xFE\n\r", 6), std::string("\x00\x01\xFF\xFE\n\r", 6)},
    };
    return Cases;
}

const char* const Formats[] = {"png", "bmp", "svg", "txt", "utf8"};
const char Levels[] = {'L', 'M', 'Q', 'H'};

struct TPictureCase {
    std::string Format;
    char Level;
    size_t Encoding;  // index into Encodings()
};

// Every encoding at every level as PNG, and every format at every level with
// an encoding that turns with it; KAVREL_CLI_SWEEP=all takes the whole product.
std::vector<TPictureCase> PictureCases() {
    const char* Sweep = std::getenv("KAVREL_CLI_SWEEP");
    const bool All = Sweep != nullptr && std::string(Sweep) == "all";
    std::vector<TPictureCase> Cases;
    size_t Turn = 0;
    for (const char* Format : Formats)
        for (const char Level : Levels)
            for (size_t e = 0; e < Encodings().size(); ++e)
                if (All || std::string(Format) == "png" || e == (Turn++ % Encodings().size()))
                    Cases.push_back({Format, Level, e});
    return Cases;
}

std::string Hex(const std::string& Bytes) {
    std::string Text;
    char Pair[3];
    for (const char C : Bytes) {
        std::snprintf(Pair, sizeof Pair, "%02x", unsigned(uint8_t(C)));
        Text += Pair;
    }
    return Text;
}

// A terminal's picture of text: each character cell is Scale pixels wide and
// Scale (txt, one module) or 2 × Scale (half blocks, two modules) high.
void DrawTextAsTerminal(const std::string& Text, bool HalfBlocks, int Scale, const fs::path& Bmp) {
    std::vector<std::vector<int>> Cells;  // per line, per character: bit 1 upper half dark, bit 2 lower half dark
    std::vector<int> Line;
    for (size_t i = 0; i < Text.size();) {
        if (Text[i] == '\n') {
            Cells.push_back(Line);
            Line.clear();
            ++i;
        } else if (Text.compare(i, 3, "\u2580") == 0) {
            Line.push_back(1), i += 3;
        } else if (Text.compare(i, 3, "\u2584") == 0) {
            Line.push_back(2), i += 3;
        } else if (Text.compare(i, 3, "\u2588") == 0) {
            Line.push_back(3), i += 3;
        } else {
            Line.push_back(Text[i] == '#' ? 3 : 0), ++i;
        }
    }
    const int Rows = HalfBlocks ? 2 : 1;
    const int Width = int(Cells.at(0).size()) * Scale, Height = int(Cells.size()) * Rows * Scale;
    std::vector<uint32_t> Pixels(size_t(Width) * size_t(Height), 0xFFFFFF);
    for (size_t y = 0; y < size_t(Height); ++y)
        for (size_t x = 0; x < size_t(Width); ++x) {
            const int Cell = Cells[y / size_t(Rows * Scale)][x / size_t(Scale)];
            const bool Upper = (y % size_t(Rows * Scale)) < size_t(Scale);
            if ((Cell & (Upper || !HalfBlocks ? 1 : 2)) != 0) Pixels[y * size_t(Width) + x] = 0;
        }
    WriteFile(Bmp, [&] {
        const auto Bytes = kavrel::picture::EncodeBmp24(Width, Height, Pixels);
        return std::string(Bytes.begin(), Bytes.end());
    }());
}

class TCliReaders : public TCliFolder {
protected:
    // zbarimg's binary output has no separator between files, so all files are read
    // in one run and only a run that differs from all payloads is read file by file.
    std::vector<std::string> Zbarimg(const std::vector<fs::path>& Pictures,
                                     const std::vector<std::string>& Payloads) const {
        const std::string Command =
            std::string(kavrel::readers::ZbarimgProgram) + " --raw -q --nodbus -Sdisable -Sqrcode.enable -Sbinary";
        std::string Files, All;
        for (const auto& Picture : Pictures) Files += " '" + Picture.string() + "'";
        for (const auto& Payload : Payloads) All += Payload;
        if (Shell(Command + Files).Out == All) return Payloads;
        std::vector<std::string> Read;
        for (const auto& Picture : Pictures) Read.push_back(Shell(Command + " '" + Picture.string() + "'").Out);
        return Read;
    }
};

TEST_F(TCliReaders, EveryFormatLevelAndEncodingReadsBackByteExactWithZbarimgAndQuirc) {
    const auto Cases = PictureCases();
    std::vector<fs::path> ForZbar, ForQuirc;
    for (size_t i = 0; i < Cases.size(); ++i) {
        const auto& c = Cases[i];
        const auto& e = Encodings()[c.Encoding];
        const std::string Base = std::to_string(i);
        const std::string Name = Base + "." + c.Format;
        WriteFile(FFolder / (Base + ".in"), e.Text);
        const TRun Made =
            Shell("$K -i " + Base + ".in --keep-newline -e " + e.Option + " -l " + c.Level + " -s 4 -o " + Name);
        ASSERT_EQ(Made.Code, 0) << Name << ": " << Made.Err;
        std::string Png = Name, Bmp = Base + ".bmp";
        if (c.Format == "svg") {
            Png = Name + ".png";
            ASSERT_EQ(Shell("rsvg-convert -o " + Png + " " + Name).Code, 0);
        }
        if (c.Format == "txt" || c.Format == "utf8") {
            DrawTextAsTerminal(ReadFile(FFolder / Name), c.Format == "utf8", 4, FFolder / Bmp);
            Png = Bmp;
        } else if (c.Format != "bmp") {
            Bmp = Png;  // quirc decodes PNG itself
        }
        ForZbar.push_back(FFolder / Png);
        ForQuirc.push_back(FFolder / Bmp);
    }
    std::string QuircFiles;
    for (const auto& File : ForQuirc) QuircFiles += " '" + File.string() + "'";
    const TRun Quirc = Shell(std::string(kavrel::readers::NodeProgram) + " " + kavrel::readers::QuircScript + " " +
                             kavrel::readers::QuircModules + QuircFiles);
    ASSERT_EQ(Quirc.Code, 0) << Quirc.Err;
    std::vector<std::string> Payloads;
    for (const auto& c : Cases) Payloads.push_back(Encodings()[c.Encoding].Payload);
    const auto ZbarimgRead = Zbarimg(ForZbar, Payloads);
    std::istringstream QuircLines(Quirc.Out);
    for (size_t i = 0; i < Cases.size(); ++i) {
        const auto& c = Cases[i];
        const auto& e = Encodings()[c.Encoding];
        SCOPED_TRACE(c.Format + " level " + c.Level + " --encoding " + e.Option + " (" +
                     ForZbar[i].filename().string() + ")");
        EXPECT_EQ(Hex(ZbarimgRead[i]), Hex(e.Payload)) << "zbarimg";
        std::string Line;
        std::getline(QuircLines, Line);
        EXPECT_EQ(Line.substr(Line.find(':') + 1), Hex(e.Payload)) << "quirc: " << Line;
    }
}

// The version two other encoders choose for one segment of Count characters.
struct TPeerVersions {
    int Qrencode;
    int Qrcodegen;
};

TPeerVersions PeerVersions(char Mode, const std::string& Text, char Level) {
    const QRecLevel QrencodeLevel = Level == 'L'   ? QR_ECLEVEL_L
                                    : Level == 'M' ? QR_ECLEVEL_M
                                    : Level == 'Q' ? QR_ECLEVEL_Q
                                                   : QR_ECLEVEL_H;
    const auto Ecc = Level == 'L'   ? qrcodegen::QrCode::Ecc::LOW
                     : Level == 'M' ? qrcodegen::QrCode::Ecc::MEDIUM
                     : Level == 'Q' ? qrcodegen::QrCode::Ecc::QUARTILE
                                    : qrcodegen::QrCode::Ecc::HIGH;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> Qrencode(
        Mode == 'b'
            ? QRcode_encodeData(int(Text.size()), reinterpret_cast<const unsigned char*>(Text.data()), 0, QrencodeLevel)
            : QRcode_encodeString(Text.c_str(), 0, QrencodeLevel, QR_MODE_8, 1),
        &QRcode_free);
    const std::vector<uint8_t> Bytes(Text.begin(), Text.end());
    const auto Segment = Mode == 'n'   ? qrcodegen::QrSegment::makeNumeric(Text.c_str())
                         : Mode == 'a' ? qrcodegen::QrSegment::makeAlphanumeric(Text.c_str())
                                       : qrcodegen::QrSegment::makeBytes(Bytes);
    int Qrcodegen = 0;
    try {
        Qrcodegen = qrcodegen::QrCode::encodeSegments({Segment}, Ecc, 1, 40, -1, false).getVersion();
    } catch (const qrcodegen::data_too_long&) {
    }
    return {Qrencode ? Qrencode->version : 0, Qrcodegen};
}

TEST_F(TCliReaders, EachLevelChoosesTheVersionsOfLibqrencodeAndQrcodegen) {
    const auto Number = [](const std::string& Json, const std::string& Key) {
        std::smatch Match;
        return std::regex_search(Json, Match, std::regex("\"" + Key + "\":([0-9]+)")) ? std::stoi(Match[1]) : 0;
    };
    for (const char Level : Levels)
        for (const char Mode : {'n', 'a', 'b'})
            for (const int Start : {1, 60, 400, 1250}) {
                // The first length, the longest at its version, and one more.
                const char Fill = Mode == 'n' ? '5' : Mode == 'a' ? 'K' : 'k';
                const TRun First = Cli({"--json", "-l", std::string(1, Level), std::string(size_t(Start), Fill)});
                if (First.Code != 0) continue;  // beyond this level's largest symbol
                const int More = Number(First.Out, "more_fit");
                for (const int Length : {Start, Start + More, Start + More + 1}) {
                    const std::string Text(size_t(Length), Fill);
                    SCOPED_TRACE(std::string("level ") + Level + ", mode " + Mode + ", " + std::to_string(Length) +
                                 " characters");
                    const TRun Ours = Length == Start ? First : Cli({"--json", "-l", std::string(1, Level), Text});
                    const auto Peers = PeerVersions(Mode, Text, Level);
                    EXPECT_EQ(Number(Ours.Out, "version"), Peers.Qrencode) << "libqrencode";
                    EXPECT_EQ(Number(Ours.Out, "version"), Peers.Qrcodegen) << "qrcodegen";
                    EXPECT_EQ(Ours.Code, Peers.Qrcodegen == 0 ? 2 : 0);
                }
            }
}

}  // namespace
