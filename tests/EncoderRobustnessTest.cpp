// The encoder behind its facade on hostile input: lone surrogates, NUL,
// control characters, a megabyte of text, option values out of range, texts
// one character beyond the largest symbol and forced encodings that cannot
// carry the text. Nothing may crash or leak; only a text that no version
// holds may give the empty grid.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "qrcode/QRCodeSymbol.h"

namespace {

using kavrel::ceAlphanumeric;
using kavrel::ceAuto;
using kavrel::ceISO88591;
using kavrel::ceNumeric;
using kavrel::ceUTF8;
using kavrel::ceUTF8BOM;
using kavrel::EncodeToModuleGrid;
using kavrel::T2DBooleanArray;
using kavrel::TContentEncoding;
using kavrel::TQRCodeSymbol;

constexpr int32_t Version1Side = 21;
constexpr int32_t Version40Side = 177;

std::u16string Repeated(const std::u16string& Unit, size_t Times) {
    std::u16string Text;
    Text.reserve(Unit.size() * Times);
    for (size_t I = 0; I < Times; ++I) Text += Unit;
    return Text;
}

// The side of a well-formed grid (N columns of N modules, N a symbol side), 0
// for the empty grid, -1 for anything else.
int32_t SideOf(const T2DBooleanArray& Grid) {
    const auto N = static_cast<int32_t>(Grid.size());
    for (const auto& Column : Grid) {
        if (static_cast<int32_t>(Column.size()) != N) return -1;
    }
    if (N == 0 || (N >= Version1Side && N <= Version40Side && (N - 17) % 4 == 0)) return N;
    return -1;
}

// Empty when both grids are equal, else where they first differ.
std::string DifferenceOf(const T2DBooleanArray& A, const T2DBooleanArray& B) {
    if (A.size() != B.size()) return "sides " + std::to_string(A.size()) + " and " + std::to_string(B.size());
    for (size_t X = 0; X < A.size(); ++X) {
        for (size_t Y = 0; Y < A[X].size(); ++Y) {
            if (A[X][Y] != B[X][Y]) return "module at column " + std::to_string(X) + ", row " + std::to_string(Y);
        }
    }
    return "";
}

TContentEncoding Option(int Value) { return static_cast<TContentEncoding>(Value); }

// What a forced or automatic encoding keeps of a text must encode exactly as
// that remainder does: dropping is silent and leaves a symbol, even when
// nothing at all is left.
struct TDropCase {
    const char* Note;
    std::u16string Text;
    TContentEncoding Encoding;
    std::u16string Kept;
    TContentEncoding KeptEncoding;
};

TEST(EncoderRobustness, DroppedCharactersEncodeAsTheirRemainder) {
    const std::vector<TDropCase> Cases = {
        {"numeric keeps the digits", u"12-34", ceNumeric, u"1234", ceNumeric},
        {"numeric on letters keeps nothing", u"abc", ceNumeric, u"", ceNumeric},
        {"alphanumeric drops small letters, keeps the space", u"hello WORLD", ceAlphanumeric, u" WORLD",
         ceAlphanumeric},
        {"ISO-8859-1 drops the euro sign", u"a\u20ACb", ceISO88591, u"ab", ceISO88591},
        {"ISO-8859-1 drops lone surrogates", u"\xD800x\xDC00", ceISO88591, u"x", ceISO88591},
        {"UTF-8 drops a lone high surrogate",
         u"A\xD800"
         u"B",
         ceUTF8, u"AB", ceUTF8},
        {"UTF-8 drops a lone high surrogate at the end", u"AB\xD800", ceUTF8, u"AB", ceUTF8},
        {"UTF-8 drops a lone low surrogate",
         u"\xDC00"
         u"A",
         ceUTF8BOM, u"A", ceUTF8BOM},
        {"UTF-8 keeps the pair after a lone high surrogate", u"\xD800\xD83D\xDE00", ceUTF8, u"\xD83D\xDE00", ceUTF8},
        {"UTF-8 drops a reversed pair", u"\xDE00\xD83D", ceUTF8, u"", ceUTF8},
        {"automatic choice of a lone surrogate is UTF-8 with BOM", u"A\xD800", ceAuto, u"A", ceUTF8BOM},
        {"more lone surrogates than any symbol has characters still carry nothing (found by fuzzing)",
         Repeated(u"\xD800", 8192), ceAuto, u"", ceUTF8BOM},
        {"option 6 carries no bytes", u"HELLO 123", Option(6), u"", ceUTF8},
        {"option 255 carries no bytes", u"h\u00E9\u20AC\xD800", Option(255), u"", ceUTF8},
    };
    for (const TDropCase& Case : Cases) {
        SCOPED_TRACE(Case.Note);
        const T2DBooleanArray Grid = EncodeToModuleGrid(Case.Text, Case.Encoding);
        EXPECT_EQ(SideOf(Grid), Version1Side);
        EXPECT_EQ(DifferenceOf(Grid, EncodeToModuleGrid(Case.Kept, Case.KeptEncoding)), "");
    }
}

TEST(EncoderRobustness, NulAndControlCharactersAreCarriedAsBytes) {
    std::u16string Controls;
    for (char16_t C = 0; C < 0x20; ++C) Controls += C;
    Controls += u'\x7F';
    const T2DBooleanArray Grid = EncodeToModuleGrid(Controls, ceAuto);
    EXPECT_EQ(DifferenceOf(Grid, EncodeToModuleGrid(Controls, ceISO88591)), "");
    EXPECT_EQ(SideOf(Grid), 29) << "33 bytes: one more than version 2 holds";

    const std::u16string WithNul(u"A\0B", 3);
    EXPECT_NE(DifferenceOf(EncodeToModuleGrid(WithNul, ceISO88591), EncodeToModuleGrid(u"AB", ceISO88591)), "")
        << "a NUL must not end or vanish from the text";
}

// Every option value, in range or not, on short hostile texts gives a symbol.
TEST(EncoderRobustness, EveryOptionValueGivesASymbol) {
    const std::vector<std::u16string> Texts = {
        u"", std::u16string(1, u'\0'), u"\xD800", u"\xDFFF\xD800", u"\t\r\n\x1B", u"\uFFFF\uFFFE", u"9\u00FF\u0100",
    };
    for (const int Value : {0, 1, 2, 3, 4, 5, 6, 7, 127, 128, 255}) {
        for (const std::u16string& Text : Texts) {
            SCOPED_TRACE("option " + std::to_string(Value) + ", " + std::to_string(Text.size()) + " code units");
            EXPECT_EQ(SideOf(EncodeToModuleGrid(Text, Option(Value))), Version1Side);
        }
    }
}

// The largest text each way of carrying it fits version 40; one unit more
// fits nothing and gives the empty grid.
struct TCapacityCase {
    const char* Note;
    std::u16string Unit;
    TContentEncoding Encoding;
    size_t LargestCount;
};

TEST(EncoderRobustness, OneUnitBeyondVersion40GivesTheEmptyGrid) {
    const std::vector<TCapacityCase> Cases = {
        {"7089 digits", u"1", ceAuto, 7089},
        {"4296 alphanumeric characters", u"A", ceAuto, 4296},
        {"2953 Latin-1 bytes", u"a", ceAuto, 2953},
        {"2953 bytes forced ISO-8859-1", u"0", ceISO88591, 2953},
        {"2950 bytes after the byte-order mark", u"a", ceUTF8BOM, 2950},
        {"2953 UTF-8 bytes", u"a", ceUTF8, 2953},
        {"1476 two-byte UTF-8 characters", u"\u00E9", ceUTF8, 1476},
        {"983 three-byte UTF-8 characters after the mark", u"\u20AC", ceAuto, 983},
        {"738 four-byte code points", u"\xD83D\xDE00", ceUTF8, 738},
        {"only the kept digits count", u"1a", ceNumeric, 7089},
        {"lone surrogates take no room", u"a\xD800", ceUTF8, 2953},
        {"nor beyond 7089 code units (found by fuzzing)", u"a\xDC00\xDC00", ceUTF8, 2953},
    };
    for (const TCapacityCase& Case : Cases) {
        SCOPED_TRACE(Case.Note);
        EXPECT_EQ(SideOf(EncodeToModuleGrid(Repeated(Case.Unit, Case.LargestCount), Case.Encoding)), Version40Side);
        EXPECT_EQ(SideOf(EncodeToModuleGrid(Repeated(Case.Unit, Case.LargestCount + 1), Case.Encoding)), 0);
    }
}

// A megabyte of mixed text: too much for any symbol whatever is kept of it,
// unless an option out of range keeps nothing at all.
TEST(EncoderRobustness, MegabyteOfTextReturns) {
    const std::u16string Mixed(u"1A\xD800\u00E9\u20AC\0\x1F\xDC00", 8);
    const std::u16string Text = Repeated(Mixed, (size_t(1) << 20) / Mixed.size());
    for (const int Value : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE("option " + std::to_string(Value));
        EXPECT_EQ(SideOf(EncodeToModuleGrid(Text, Option(Value))), 0);
    }
    EXPECT_EQ(SideOf(EncodeToModuleGrid(Text, Option(6))), Version1Side);
    EXPECT_EQ(SideOf(EncodeToModuleGrid(Repeated(u"x", size_t(1) << 20), ceNumeric)), Version1Side);
}

TEST(EncoderRobustness, FacadeRecoversAfterATextThatFitsNothing) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(Repeated(u"9", 7090));
    EXPECT_EQ(Symbol.RowCount(), 8);
    EXPECT_EQ(Symbol.ColumnCount(), 8);
    for (int32_t I = 0; I < 8; ++I) EXPECT_FALSE(Symbol.IsDark(I, I));
    Symbol.SetText(u"HELLO");
    EXPECT_EQ(Symbol.RowCount(), 29);
    EXPECT_TRUE(Symbol.IsDark(4, 4));
}

TEST(EncoderRobustness, IsDarkAtExtremeCoordinatesIsLight) {
    for (const int32_t QuietZone : {0, 4, 100}) {
        TQRCodeSymbol Symbol;
        Symbol.SetQuietZoneSize(QuietZone);
        Symbol.SetText(u"HELLO");
        SCOPED_TRACE("quiet zone " + std::to_string(QuietZone));
        for (const int32_t Far : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX - 1, INT32_MAX}) {
            EXPECT_FALSE(Symbol.IsDark(Far, QuietZone));
            EXPECT_FALSE(Symbol.IsDark(QuietZone, Far));
            EXPECT_FALSE(Symbol.IsDark(Far, Far));
        }
        EXPECT_TRUE(Symbol.IsDark(QuietZone, QuietZone));
    }
}

}  // namespace
