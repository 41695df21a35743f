// What a Generate costs the window's thread before the preview is on the
// screen, with and without the hand-over to the status line's check, and
// what the check itself costs on its own thread: at the designed size, at
// 4000 pixels wide and with the largest byte symbol (2953 bytes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Preview.h"
#include "app/ScanVerdict.h"

namespace {

constexpr int32_t PanelWidth = 344;  // the left panel; the preview takes the rest
const std::string Comment = "Scan me to save my contact card";

std::u16string Letters(int64_t Count) { return std::u16string(static_cast<size_t>(Count), u'q'); }

struct TWindowState {
    lcl::TBitmap Modules;
    lcl::TBitmap Preview;
    TSymbolFacts Facts;
    std::string Payload;
};

// GenerateClick and the paint it asks for.
void GenerateAndPaint(TWindowState& Window, const std::u16string& Text, int32_t Width, int32_t Height) {
    {
        kavrel::TQRCodeSymbol Symbol;
        Symbol.SetText(Text);
        CopySymbolToBitmap(Symbol, Window.Modules);
        Window.Facts = FactsOf(Symbol);
        Window.Payload = Symbol.Payload();
    }
    Window.Preview.SetSize(Width, Height);
    PaintQRCodePreview(Window.Preview.Canvas(), Width, Height, &Window.Modules, Comment);
}

// What the window's thread adds for the status line: the copies for the
// check and the line's text; the reading itself runs on the check's thread.
std::shared_ptr<TScanRequest> HandOver(const TWindowState& Window) {
    auto Request = std::make_shared<TScanRequest>();
    Request->Preview = {Window.Preview.Width(), Window.Preview.Height(), Window.Preview.Canvas().RGBPixels()};
    Request->Modules = {Window.Modules.Width(), Window.Modules.Height(), Window.Modules.Canvas().RGBPixels()};
    Request->Comment = Comment;
    Request->Payload = Window.Payload;
    benchmark::DoNotOptimize(StatusLine(Window.Facts, svNoSymbol, true, Window.Preview.Width(), Window.Preview.Height(),
                                        Window.Modules.Width()));
    return Request;
}

// Arguments: window width, window height, letters of text.
void BM_GeneratePaint(benchmark::State& State) {
    TWindowState Window;
    const std::u16string Text = Letters(State.range(2));
    for (auto _ : State) {
        GenerateAndPaint(Window, Text, int32_t(State.range(0)) - PanelWidth, int32_t(State.range(1)));
        benchmark::ClobberMemory();
    }
}

void BM_GeneratePaintAndHandOver(benchmark::State& State) {
    TWindowState Window;
    const std::u16string Text = Letters(State.range(2));
    for (auto _ : State) {
        GenerateAndPaint(Window, Text, int32_t(State.range(0)) - PanelWidth, int32_t(State.range(1)));
        benchmark::DoNotOptimize(HandOver(Window));
    }
}

// The check on its thread; a picture that does not read costs the most,
// as the reason is looked for by up to two more readings.
void BM_ScanCheck(benchmark::State& State) {
    TWindowState Window;
    GenerateAndPaint(Window, Letters(State.range(2)), int32_t(State.range(0)) - PanelWidth, int32_t(State.range(1)));
    const std::shared_ptr<TScanRequest> Request = HandOver(Window);
    TScanVerdict Verdict = svNoSymbol;
    for (auto _ : State) benchmark::DoNotOptimize(Verdict = JudgePreview(*Request));
    State.SetLabel(Verdict == svScans             ? "scans"
                   : Verdict == svCommentCovers   ? "comment covers"
                   : Verdict == svModulesTooSmall ? "too small"
                                                  : "other");
}

void WindowSizes(benchmark::internal::Benchmark* Bench) {
    Bench->ArgNames({"width", "height", "letters"});
    for (const int64_t Length : {24, 300, 2953}) {
        Bench->Args({656, 251, Length});   // the designed window
        Bench->Args({4000, 251, Length});  // 4000 pixels wide
    }
    Bench->Args({4000, 2000, 2953});  // and tall: the largest symbol at 17 px a module
    Bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GeneratePaint)->Apply(WindowSizes);
BENCHMARK(BM_GeneratePaintAndHandOver)->Apply(WindowSizes);
BENCHMARK(BM_ScanCheck)->Apply(WindowSizes);

}  // namespace

BENCHMARK_MAIN();
