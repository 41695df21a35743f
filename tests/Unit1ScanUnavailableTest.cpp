// When ZBar cannot be loaded the status line says the check is unavailable,
// never a verdict. A program of its own: ZBar is looked for once per process,
// here at a file that is not there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Preview.h"
#include "app/ScanVerdict.h"

namespace {

TEST(ScanVerdictWithoutZBar, SaysTheCheckIsUnavailable) {
    ::setenv("KAVREL_ZBAR_MODULE", "/nonexistent/kavrel-zbar.so", 1);
    lcl::TBitmap Modules;
    kavrel::TQRCodeSymbol Symbol;
    Symbol.SetText(u"https://example.org/card");
    CopySymbolToBitmap(Symbol, Modules);
    lcl::TBitmap Preview;
    Preview.SetSize(310, 249);
    PaintQRCodePreview(Preview.Canvas(), 310, 249, &Modules, "");
    TScanRequest Request;
    Request.Preview = {310, 249, Preview.Canvas().RGBPixels()};
    Request.Modules = {Modules.Width(), Modules.Height(), Modules.Canvas().RGBPixels()};
    Request.Payload = Symbol.Payload();

    const TScanVerdict Verdict = JudgePreview(Request);
    EXPECT_EQ(Verdict, svCheckUnavailable);
    const TSymbolFacts Facts = FactsOf(Symbol);
    EXPECT_TRUE(StatusLine(Facts, Verdict, false, 310, 249, Modules.Width())
                    .starts_with("Not checked: ZBar could not be loaded.\nVersion 2,"));
    EXPECT_TRUE(StatusDescription(Facts, Verdict, false, 310, 249, Modules.Width())
                    .starts_with("Whether the picture scans is not checked: ZBar could not be loaded. Version 2:"));
}

}  // namespace
