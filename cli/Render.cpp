#include "cli/Render.h"

#include "picture/BmpWriter.h"
#include "picture/PngWriter.h"
#include "picture/SvgWriter.h"
#include "picture/TextWriter.h"

namespace kavrel::cli {

namespace {

std::vector<uint8_t> BytesOf(const std::string& Text) { return {Text.begin(), Text.end()}; }

}  // namespace

std::vector<uint8_t> RenderPicture(const picture::TModuleGrid& Grid, const TRenderSettings& Settings) {
    switch (Settings.Format) {
    case TFormat::Png: return picture::EncodeSymbolPng(Grid, Settings.Scale, Settings.Colours);
    case TFormat::Bmp: return picture::EncodeSymbolBmp(Grid, Settings.Scale, Settings.Colours);
    case TFormat::Svg: return BytesOf(picture::EncodeSymbolSvg(Grid, Settings.Scale, Settings.Colours));
    case TFormat::Txt: return BytesOf(picture::EncodeSymbolText(Grid));
    case TFormat::Utf8: return BytesOf(picture::EncodeSymbolHalfBlocks(Grid, Settings.TerminalColours));
    }
    return {};
}

}  // namespace kavrel::cli
