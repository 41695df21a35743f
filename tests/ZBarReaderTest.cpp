// The ZBar reader hands back exactly the bytes a symbol stores, whatever the
// scale it is drawn at, and nothing for a picture without a symbol.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "qrcode/QRCodeSymbol.h"
#include "reader/ZBarReader.h"

namespace {

struct TPicture {
    int32_t Side = 0;
    std::vector<uint8_t> Grey;  // 0 dark, 255 light
    std::vector<uint32_t> Rgb;  // the same as 0x00RRGGBB, dark blue on light yellow
};

// The facade's modules, quiet zone included, Scale pixels each.
TPicture Draw(const kavrel::TQRCodeSymbol& Symbol, int32_t Scale) {
    TPicture Picture;
    Picture.Side = Symbol.ColumnCount() * Scale;
    const auto Count = static_cast<size_t>(Picture.Side) * static_cast<size_t>(Picture.Side);
    Picture.Grey.assign(Count, 255);
    Picture.Rgb.assign(Count, 0xFFFFE0);
    for (int32_t Y = 0; Y < Picture.Side; ++Y) {
        for (int32_t X = 0; X < Picture.Side; ++X) {
            if (!Symbol.IsDark(Y / Scale, X / Scale)) continue;
            const auto At = static_cast<size_t>(Y) * static_cast<size_t>(Picture.Side) + static_cast<size_t>(X);
            Picture.Grey[At] = 0;
            Picture.Rgb[At] = 0x000040;
        }
    }
    return Picture;
}

struct TCase {
    const char* Name;
    std::u16string Text;
    kavrel::TContentEncoding Encoding;
    std::string Expected;
};

// Bytes a character-set guess would change: Latin-1 above 0x7F, the UTF-8
// mark, and a NUL.
const TCase Cases[] = {
    {"Ascii", u"https://example.org/?q=1", kavrel::ceAuto, "https://example.org/?q=1"},
    {"LatinOne", u"caf\u00E9 \u00FF", kavrel::ceAuto, "caf\xE9 \xFF"},
    {"Utf8WithMark", u"\u20AC 5", kavrel::ceAuto, "\xEF\xBB\xBF\xE2\x82\xAC 5"},
    {"Nul", std::u16string(u"a\0b", 3), kavrel::ceISO88591, std::string("a\0b", 3)},
};

void PrintTo(const TCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ZBarReaderCase : public testing::TestWithParam<TCase> {};

TEST_P(ZBarReaderCase, ReadsTheStoredBytesAtEveryScale) {
    kavrel::TQRCodeSymbol Symbol;
    Symbol.SetContentEncoding(GetParam().Encoding);
    Symbol.SetText(GetParam().Text);
    for (const int32_t Scale : {2, 3, 7}) {
        const TPicture Picture = Draw(Symbol, Scale);
        EXPECT_EQ(kavrel::reader::DecodeQR(Picture.Side, Picture.Side, Picture.Grey),
                  std::vector<std::string>{GetParam().Expected})
            << "grey, scale " << Scale;
        EXPECT_EQ(kavrel::reader::DecodeQRRgb(Picture.Side, Picture.Side, Picture.Rgb),
                  std::vector<std::string>{GetParam().Expected})
            << "colour, scale " << Scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ZBarReaderCase, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

TEST(ZBarReader, FindsNothingWithoutASymbol) {
    EXPECT_TRUE(kavrel::reader::DecodeQR(120, 80, std::vector<uint8_t>(120 * 80, 255)).empty());
    EXPECT_TRUE(kavrel::reader::DecodeQRRgb(120, 80, std::vector<uint32_t>(120 * 80, 0)).empty());
}

TEST(ZBarReader, FindsNothingInAPictureOfTheWrongSize) {
    EXPECT_TRUE(kavrel::reader::DecodeQR(0, 0, {}).empty());
    EXPECT_TRUE(kavrel::reader::DecodeQR(10, 10, std::vector<uint8_t>(99, 255)).empty());
    EXPECT_TRUE(kavrel::reader::DecodeQRRgb(-3, 4, std::vector<uint32_t>(12, 0)).empty());
}

}  // namespace
