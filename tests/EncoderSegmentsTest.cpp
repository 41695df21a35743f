// From text to the bits of one segment, and the fill-up to a version's capacity.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "qrcode/Encoder.h"

namespace kavrel {
namespace {

using test::BitString;
using test::Codewords;
using test::Hex;

// Checks, step by step, how text becomes the bits of one segment: choosing the mode, dropping
// characters the mode cannot carry, writing mode indicator, count and data, and filling the stream
// up to its codeword count. Expected streams are put together with the same TBitArray the encoder
// appends to, then compared as strings of zeros and ones or as codewords. Steps called on an
// encoder object leave a refusal in its Failed flag, so those tests read the flag after the call.
std::string Bits(uint32_t Value, int32_t Count) {
    TBitArray Array;
    Array.AddBits(Value, Count);
    return BitString(Array);
}

TEST(EncoderSegments, ModeChoiceAndFiltering) {
    struct Case {
        std::u16string Text;
        TContentEncoding Encoding;
        TDataMode Mode;
        TContentEncoding Resolved;
        std::u16string Kept;
    };
    // An explicit encoding fixes the mode even where the text does not fit, and filtering then
    // drops the misfits: 12-34 as ceNumeric keeps 1234. Under ceAuto the text decides, and only
    // the byte cases replace ceAuto by a concrete encoding. Empty text counts as byte data with a
    // byte order mark, and an unknown encoding value keeps no characters.
    const Case Cases[] = {
        {u"0123456789", ceAuto, dmNumeric, ceAuto, u"0123456789"},
        {u"AC-42", ceAuto, dmAlphanumeric, ceAuto, u"AC-42"},
        {u"HELLO 2020", ceAuto, dmAlphanumeric, ceAuto, u"HELLO 2020"},
        {u"hello", ceAuto, dmByte, ceISO88591, u"hello"},
        {u"\u00E9", ceAuto, dmByte, ceISO88591, u"\u00E9"},
        {u"\u20AC", ceAuto, dmByte, ceUTF8BOM, u"\u20AC"},
        {u"", ceAuto, dmByte, ceUTF8BOM, u""},
        {u"12-34", ceNumeric, dmNumeric, ceNumeric, u"1234"},
        {u"ab1", ceAlphanumeric, dmAlphanumeric, ceAlphanumeric, u"1"},
        {u"a\u20ACb", ceISO88591, dmByte, ceISO88591, u"ab"},
        {u"a\u20ACb", ceUTF8, dmByte, ceUTF8, u"a\u20ACb"},
        {u"x", static_cast<TContentEncoding>(9), dmByte, static_cast<TContentEncoding>(9), u""},
    };
    for (const Case& C : Cases) {
        // SelectMode writes the resolved encoding back into its argument, so it gets a copy;
        // FilterText below needs that resolved value, not ceAuto.
        TContentEncoding Encoding = C.Encoding;
        const TDataMode Mode = TEncoder::SelectMode(C.Text, Encoding);
        EXPECT_EQ(Mode, C.Mode);
        EXPECT_EQ(Encoding, C.Resolved);
        EXPECT_TRUE(TEncoder::FilterText(C.Text, Mode, Encoding) == C.Kept);
    }
}

TEST(EncoderSegments, AlphanumericValues) {
    // A character's position is its value: digits are 0 to 9, A is 10, Z is 35, the space 36 and
    // the colon 44.
    const std::u16string Table = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    for (size_t i = 0; i < Table.size(); ++i) {
        EXPECT_EQ(TEncoder::AlphanumericCode(Table[i]), static_cast<int32_t>(i));
    }
    for (const int32_t C : {int32_t{'a'}, int32_t{'z'}, int32_t{'#'}, int32_t{'_'}, 0, 95, 96, 0x00C0, -1}) {
        EXPECT_EQ(TEncoder::AlphanumericCode(C), -1) << C;
    }
}

TEST(EncoderSegments, NumericGroupsOfThree) {
    TBitArray Data;
    TEncoder::AddNumericBits(u"0123456789", Data);
    // Three digits need 10 bits because 999 is below 1024; a remainder of two takes 7 bits and a
    // single digit 4. The group 012 is written as 12 in the full 10 bits, so its leading zero
    // survives.
    EXPECT_EQ(BitString(Data), Bits(12, 10) + Bits(345, 10) + Bits(678, 10) + Bits(9, 4));
    TBitArray Two;
    TEncoder::AddNumericBits(u"12345", Two);
    EXPECT_EQ(BitString(Two), Bits(123, 10) + Bits(45, 7));
}

TEST(EncoderSegments, AlphanumericPairs) {
    TEncoder Encoder;
    TBitArray Data;
    Encoder.AddAlphanumericBits(u"AC-42", Data);
    // A pair is first * 45 + second in 11 bits: A and C give 10 * 45 + 12 = 462, the hyphen and 4
    // give 41 * 45 + 4 = 1849. The 2 left over takes 6 bits.
    EXPECT_EQ(BitString(Data), Bits(462, 11) + Bits(1849, 11) + Bits(2, 6));
    EXPECT_FALSE(Encoder.Failed());

    // Unfiltered text stops at the pair holding a character without a value.
    TBitArray Stopped;
    Encoder.AddAlphanumericBits(u"ABcD", Stopped);
    // A and B stay in the array as 461; D is not written although it has a value, since it shares
    // a pair with c.
    EXPECT_EQ(BitString(Stopped), Bits(10 * 45 + 11, 11));
    EXPECT_TRUE(Encoder.Failed());
}

TEST(EncoderSegments, ByteSequences) {
    struct Case {
        std::u16string Text;
        TContentEncoding Encoding;
        const char* Bytes;
    };
    // The code points 7F, 80, 7FF, 800 and FFFF sit at the edges between one, two and three UTF-8
    // bytes. A proper surrogate pair becomes one four-byte sequence, while a lone half is dropped
    // without disturbing its neighbours.
    const Case Cases[] = {
        {u"hello", ceISO88591, "68 65 6C 6C 6F"},
        {u"\u00E9", ceISO88591, "E9"},
        {u"\u20AC", ceUTF8BOM, "EF BB BF E2 82 AC"},
        {u"", ceUTF8BOM, "EF BB BF"},
        {u"\U0001F600", ceUTF8, "F0 9F 98 80"},
        {u"\xD83D"
         u"A",
         ceUTF8, "41"},              // lone high surrogate
        {u"A\xDE00", ceUTF8, "41"},  // lone low surrogate
        {u"\xD83D", ceUTF8, ""},     // high surrogate at the end
        {u"\u007F\u0080\u07FF\u0800\uFFFF", ceUTF8, "7F C2 80 DF BF E0 A0 80 EF BF BF"},
        {u"abc", ceNumeric, ""},
    };
    for (const Case& C : Cases) {
        TBitArray Data;
        TEncoder::AddByteBits(C.Text, Data, C.Encoding);
        EXPECT_EQ(Codewords(Data), Hex(C.Bytes)) << C.Bytes;
        EXPECT_EQ(Data.Size() % 8, 0);
        // The length counts bytes, not characters, and must agree with what is written: the euro
        // sign with its byte order mark is one character but 6 bytes.
        EXPECT_EQ(TEncoder::ByteSegmentLength(C.Text, C.Encoding), Data.Size() / 8) << C.Bytes;
    }
}

TEST(EncoderSegments, ContentBitsDispatchOnTheMode) {
    TEncoder Encoder;
    TBitArray Data;
    // A mode without an implementation here must leave the stream untouched and set the flag.
    Encoder.AddContentBits(u"12", dmKanji, Data, ceAuto);
    EXPECT_EQ(Data.Size(), 0);
    EXPECT_TRUE(Encoder.Failed());
}

TEST(EncoderSegments, ModeIndicatorAndCharacterCount) {
    TBitArray Header;
    TEncoder::AddModeIndicator(dmByte, Header);
    EXPECT_EQ(BitString(Header), "0100");

    struct Case {
        TDataMode Mode;
        int32_t Version;
        int32_t Length;
    };
    // The count field changes its width at versions 10 and 27, so the cases include both sides of
    // the first step and of the second: numeric counts take 10, 12, then 14 bits, byte counts 8,
    // then 16.
    const Case Cases[] = {{dmNumeric, 9, 10},     {dmNumeric, 10, 12},      {dmNumeric, 27, 14},
                          {dmAlphanumeric, 1, 9}, {dmAlphanumeric, 26, 11}, {dmAlphanumeric, 40, 13},
                          {dmByte, 9, 8},         {dmByte, 10, 16},         {dmByte, 40, 16}};
    for (const Case& C : Cases) {
        TEncoder Encoder;
        TBitArray Count;
        Encoder.AddCharacterCount(5, C.Version, C.Mode, Count);
        EXPECT_EQ(BitString(Count), Bits(5, C.Length)) << C.Mode << "/" << C.Version;
    }

    TEncoder Encoder;
    TBitArray TooMany;
    // The byte count has 8 bits up to version 9, so 255 is the largest that fits; 256 is refused
    // whole instead of being cut to its low bits.
    Encoder.AddCharacterCount(256, 9, dmByte, TooMany);
    EXPECT_EQ(TooMany.Size(), 0);
    EXPECT_TRUE(Encoder.Failed());
}

TEST(EncoderSegments, TerminatorZeroBitsAndPadCodewords) {
    // The single digit 1: 4 + 10 + 4 = 18 bits in version 1 (19 codewords).
    TEncoder Encoder;
    TBitArray Stream;
    Stream.AddBits(0b0001, 4);
    Stream.AddBits(1, 10);
    Stream.AddBits(1, 4);
    Encoder.TerminateAndPad(19, Stream);
    // The 18 bits get 4 terminator bits and 2 zeros up to the byte boundary, which makes 3
    // codewords; 16 pad codewords, alternately EC and 11, complete 19 * 8 = 152 bits.
    EXPECT_EQ(Stream.Size(), 152);
    EXPECT_EQ(BitString(Stream).substr(0, 24), "000100000000010001000000");
    EXPECT_EQ(Codewords(Stream), Hex("10 04 40 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11"));
    EXPECT_FALSE(Encoder.Failed());

    struct Case {
        int32_t Bits;
        int32_t Appended;
    };
    // At capacity the terminator is shortened or left out.
    for (const Case& C : {Case{152, 0}, Case{150, 2}, Case{148, 4}, Case{145, 7}}) {
        TBitArray Full;
        for (int32_t i = 0; i < C.Bits; ++i) {
            // Ones as content make the appended zeros stand out.
            Full.AddBit(true);
        }
        Encoder.TerminateAndPad(19, Full);
        EXPECT_EQ(Full.Size(), 152);
        // From 145 bits, 4 terminator bits and 3 alignment zeros reach 152; from 150 there is room
        // for just 2 terminator bits.
        EXPECT_EQ(BitString(Full).substr(static_cast<size_t>(C.Bits)),
                  std::string(static_cast<size_t>(C.Appended), '0'));
    }
    EXPECT_FALSE(Encoder.Failed());

    TBitArray Over;
    Over.AddBits(0, 32);
    // Three codewords hold 24 bits, so a stream of 32 is refused and keeps its length.
    Encoder.TerminateAndPad(3, Over);
    EXPECT_EQ(Over.Size(), 32);
    EXPECT_TRUE(Encoder.Failed());
}

}  // namespace
}  // namespace kavrel
