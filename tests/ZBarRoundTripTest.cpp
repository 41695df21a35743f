// ZBar, linked in, reads back every symbol we make: the fullest text of each
// kind for each of the 40 versions, and a few texts whose bytes follow from
// the encoder's own rules rather than from plain text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qrcode/QRCodeSymbol.h"
#include "reader/ZBarReader.h"
#include "tests/readers/Samples.h"

namespace {

using kavrel::readers::TSample;
using kavrel::readers::TTextKind;
using Bytes = std::vector<uint8_t>;

constexpr int32_t QuietZone = 4;
constexpr int32_t PixelsPerModule = 3;

// Every QR symbol ZBar finds in the picture, as raw bytes.
std::vector<Bytes> ReadWithZBar(const kavrel::T2DBooleanArray& Grid) {
    const std::vector<uint8_t> Grey = kavrel::readers::RenderGrey(Grid, QuietZone, PixelsPerModule);
    // Must match the width RenderGrey draws, since DecodeQR finds nothing in a picture whose size
    // and pixel count disagree. A grid of 21 modules gives (21 + 8) * 3 = 87 pixels.
    const int32_t Side = (static_cast<int32_t>(Grid.size()) + 2 * QuietZone) * PixelsPerModule;
    std::vector<Bytes> Found;
    for (const std::string& Data : kavrel::reader::DecodeQR(Side, Side, Grey)) {
        // Copied by iterators, so a NUL inside the data does not cut it short.
        Found.emplace_back(Data.begin(), Data.end());
    }
    return Found;
}

void ExpectReadBack(const kavrel::T2DBooleanArray& Grid, int32_t Version, const Bytes& Expected) {
    // The version is checked before reading: a symbol of another size could still read back
    // correctly and hide that the text did not fill the version meant.
    ASSERT_EQ(Grid.size(), static_cast<size_t>(kavrel::readers::SideOf(Version)))
        << "the text landed on another version";
    const std::vector<Bytes> Found = ReadWithZBar(Grid);
    ASSERT_EQ(Found.size(), 1u) << "ZBar found " << Found.size() << " QR symbols";
    // EXPECT_TRUE with a description keeps a failure short; EXPECT_EQ would print both byte
    // vectors.
    EXPECT_TRUE(Found[0] == Expected) << kavrel::readers::DescribeDifference(Expected, Found[0]);
}

class ZBarFullestText : public testing::TestWithParam<std::tuple<TTextKind, int32_t>> {};

TEST_P(ZBarFullestText, ReadsBackByteForByte) {
    const auto [Kind, Version] = GetParam();
    // The seed depends on the parameters alone, so a failing case can be run by itself with the
    // same random numbers.
    std::mt19937 Rng(static_cast<uint32_t>(Version * 131 + static_cast<int32_t>(Kind)));
    const TSample Sample = kavrel::readers::FullestSample(Kind, Version, Rng);
    ExpectReadBack(kavrel::EncodeToModuleGrid(Sample.Text, Sample.Encoding), Version, Sample.Expected);
}

INSTANTIATE_TEST_SUITE_P(AllVersions, ZBarFullestText,
                         testing::Combine(testing::ValuesIn(kavrel::readers::AllKinds), testing::Range(1, 41)),
                         [](const testing::TestParamInfo<ZBarFullestText::ParamType>& Info) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // hence the "_v" between kind and version. The range ends before 41,
                             // so version 40 is the last.
                             return kavrel::readers::KindName(std::get<0>(Info.param)) + "_v" +
                                    std::to_string(std::get<1>(Info.param));
                         });

// Text is UTF-16 as the encoder takes it, while Expected holds the bytes stored in the symbol,
// including any UTF-8 mark the encoder adds itself.
struct TRuleCase {
    const char* Name;
    std::u16string Text;
    kavrel::TContentEncoding Encoding;
    Bytes Expected;
};

// Each expected byte string follows by hand from the rule the case names.
const TRuleCase RuleCases[] = {
    {"EmptyTextIsTheMarkAlone", u"", kavrel::ceAuto, {0xEF, 0xBB, 0xBF}},
    {"LatinOneIsOneBytePerCharacter", u"\u00E9t\u00E9 \u00FF", kavrel::ceAuto, {0xE9, 0x74, 0xE9, 0x20, 0xFF}},
    {"EuroSignTakesTheMark", u"\u20AC", kavrel::ceAuto, {0xEF, 0xBB, 0xBF, 0xE2, 0x82, 0xAC}},
    {"LeadingByteOrderMarkIsKept",
     u"\uFEFF\u4E2D",
     kavrel::ceAuto,
     {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD}},
    {"LoneSurrogatesGiveNoBytes", std::u16string{0xD800, u'A', 0xDC00, u'B', 0xD83D}, kavrel::ceUTF8, {0x41, 0x42}},
    {"PairedSurrogatesGiveFourBytes", u"\U0001F600", kavrel::ceUTF8, {0xF0, 0x9F, 0x98, 0x80}},
    {"ForcedNumericDropsTheRest", u"12-34", kavrel::ceNumeric, {'1', '2', '3', '4'}},
    {"ForcedAlphanumericDropsSmallLetters", u"Ab C", kavrel::ceAlphanumeric, {'A', ' ', 'C'}},
    {"ForcedLatinOneDropsWiderCharacters", u"a\u20ACb", kavrel::ceISO88591, {'a', 'b'}},
};

class ZBarRuleCase : public testing::TestWithParam<TRuleCase> {};

TEST_P(ZBarRuleCase, ReadsBackTheBytesTheRuleGives) {
    // The version is fixed at 1 because the rule texts are tiny: the longest expected result is 9
    // bytes. A longer new case would fail the size check before ZBar is asked.
    ExpectReadBack(kavrel::EncodeToModuleGrid(GetParam().Text, GetParam().Encoding), 1, GetParam().Expected);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rules, ZBarRuleCase, testing::ValuesIn(RuleCases),
                         [](const testing::TestParamInfo<TRuleCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
