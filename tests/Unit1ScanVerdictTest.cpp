// The status line's verdict on the preview as the window paints it, and its
// words. Painted on bitmaps by the window's own rules, read with ZBar; no
// display needed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/Preview.h"
#include "app/ScanVerdict.h"

namespace {

// The designed preview.
constexpr int32_t DesignedWidth = 310, DesignedHeight = 249;

struct TPainted {
    TSymbolFacts Facts;
    TScanRequest Request;
};

// Generate, then the paint, as the window does them.
TPainted Paint(const std::u16string& Text, const std::string& Comment, int32_t Width, int32_t Height) {
    TPainted Result;
    lcl::TBitmap Modules;
    {
        kavrel::TQRCodeSymbol Symbol;
        Symbol.SetText(Text);
        CopySymbolToBitmap(Symbol, Modules);
        Result.Facts = FactsOf(Symbol);
        Result.Request.Payload = Symbol.Payload();
    }
    lcl::TBitmap Preview;
    Preview.SetSize(Width, Height);
    PaintQRCodePreview(Preview.Canvas(), Width, Height, &Modules, Comment);
    Result.Request.Preview = {Width, Height, Preview.Canvas().RGBPixels()};
    Result.Request.Modules = {Modules.Width(), Modules.Height(), Modules.Canvas().RGBPixels()};
    Result.Request.Comment = Comment;
    return Result;
}

struct TVerdictCase {
    const char* Name;
    std::u16string Text;
    std::string Comment;
    int32_t Width, Height;
    TScanVerdict Expected;
};

const TVerdictCase VerdictCases[] = {
    // Version 11 at 3 to 4 pixels a module: the comment's box lies over the
    // top-left finder; without the comment the symbol reads.
    {"ContactCardUnderItsComment", std::u16string(300, u'q'), "Scan me to save my contact card", DesignedWidth,
     DesignedHeight, svCommentCovers},
    // Version 22 at 2 pixels a module.
    {"ThousandBytesAtTheDesignedSize", std::u16string(1000, u'q'), "", DesignedWidth, DesignedHeight,
     svModulesTooSmall},
    {"ShortTextWithItsComment", u"https://example.org/card", "Scan me", DesignedWidth, DesignedHeight, svScans},
    // The same two that fail, in a preview large enough for them.
    {"ContactCardInALargerWindow", std::u16string(300, u'q'), "Scan me to save my contact card", 700, 700, svScans},
    {"ThousandBytesInALargerWindow", std::u16string(1000, u'q'), "", 600, 600, svScans},
    // Modules too small stay too small whatever the comment.
    {"TooSmallWithAComment", std::u16string(1000, u'q'), "x", DesignedWidth, DesignedHeight, svModulesTooSmall},
};

void PrintTo(const TVerdictCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ScanVerdictCase : public testing::TestWithParam<TVerdictCase> {};

TEST_P(ScanVerdictCase, JudgesThePaintedPreview) {
    const TVerdictCase& Case = GetParam();
    const TPainted Painted = Paint(Case.Text, Case.Comment, Case.Width, Case.Height);
    EXPECT_EQ(JudgePreview(Painted.Request), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(Previews, ScanVerdictCase, testing::ValuesIn(VerdictCases),
                         [](const testing::TestParamInfo<TVerdictCase>& Info) { return std::string(Info.param.Name); });

TEST(ScanVerdict, NothingToJudgeWithoutASymbol) {
    EXPECT_EQ(JudgePreview(Paint(u"", "", DesignedWidth, DesignedHeight).Request), svNoSymbol);
    EXPECT_EQ(JudgePreview(Paint(std::u16string(3000, u'q'), "", DesignedWidth, DesignedHeight).Request), svNoSymbol);
}

// A picture that holds a symbol of other data: a reader would hand over the wrong text.
TEST(ScanVerdict, OtherDataIsNoPass) {
    TPainted Painted = Paint(u"hello", "", DesignedWidth, DesignedHeight);
    Painted.Request.Payload = "hullo";
    EXPECT_EQ(JudgePreview(Painted.Request), svOtherData);
}

TEST(ScanVerdict, StatusLineTellsTheFactsAndWhatToDo) {
    struct TCase {
        std::u16string Text;
        std::string Comment;
        TScanVerdict Verdict;
        std::string Line;
    };
    const TCase Cases[] = {
        // 249 / 29 = 8.6: blocks of 8 and 9 pixels; version 1 holds 41 digits.
        {u"1", "", svScans,
         "\u2713 Scans: ZBar reads it back.\nVersion 1, 21 modules, 8\u20139 px each, numeric; 40 more fit"},
        // 249 / 69 = 3.6; version 11 holds 321 bytes.
        {std::u16string(300, u'q'), "Scan me to save my contact card", svCommentCovers,
         "\u2717 The comment covers the symbol: shorten the comment.\n"
         "Version 11, 61 modules, 3\u20134 px each, byte mode; 21 more fit"},
        // 249 / 113 = 2.2; version 22 holds 1,003 bytes (ISO/IEC 18004, Table 7).
        {std::u16string(1000, u'q'), "", svModulesTooSmall,
         "\u2717 The modules are too small here: enlarge the window.\n"
         "Version 22, 105 modules, 2\u20133 px each, byte mode; 3 more fit"},
    };
    for (const TCase& Case : Cases) {
        const TPainted Painted = Paint(Case.Text, Case.Comment, DesignedWidth, DesignedHeight);
        const int32_t Side = Painted.Request.Modules.Width;
        EXPECT_EQ(StatusLine(Painted.Facts, Case.Verdict, false, DesignedWidth, DesignedHeight, Side), Case.Line);
    }
}

TEST(ScanVerdict, DescriptionSpellsItOut) {
    const TPainted Painted = Paint(u"\u20AC", "", DesignedWidth, DesignedHeight);
    EXPECT_EQ(StatusDescription(Painted.Facts, svScans, false, DesignedWidth, DesignedHeight, 29),
              "The picture scans: ZBar reads back exactly the text put in. Version 1: 21 \u00D7 21 modules, "
              "8\u20139 pixels per module, byte mode (UTF-8). 11 more bytes fit in this version, 2,947 in the "
              "largest.");
    EXPECT_TRUE(StatusLine(Painted.Facts, svScans, true, DesignedWidth, DesignedHeight, 29)
                    .starts_with("Checking whether it scans\u2026\nVersion 1,"));
}

TEST(ScanVerdict, NoTextNoLineAndTooLongSaysSo) {
    const TPainted Empty = Paint(u"", "", DesignedWidth, DesignedHeight);
    EXPECT_EQ(StatusLine(Empty.Facts, svNoSymbol, false, DesignedWidth, DesignedHeight, 0), "");
    const TPainted TooLong = Paint(std::u16string(3000, u'q'), "", DesignedWidth, DesignedHeight);
    EXPECT_EQ(StatusLine(TooLong.Facts, svNoSymbol, false, DesignedWidth, DesignedHeight, 8),
              "No symbol: the text is too long.");
}

TEST(ScanVerdict, DrawnSideFollowsThePaint) {
    EXPECT_EQ(DrawnSymbolSide(310, 249, 29), 249);
    EXPECT_EQ(DrawnSymbolSide(214, 248, 29), 214);
    EXPECT_EQ(DrawnSymbolSide(310, 248, 29), 247);  // 248 / 29 * 29 truncates
}

}  // namespace
