/*
 * Draws a module grid in the chosen format and returns the file's bytes. RenderPicture wraps the
 * choice of writer so that a std::length_error becomes a usage error; other exceptions pass
 * through to the caller.
 */
#include "cli/Render.h"

#include <stdexcept>

#include "cli/CliError.h"
#include "picture/BmpWriter.h"
#include "picture/PngWriter.h"
#include "picture/SvgWriter.h"
#include "picture/TextWriter.h"

namespace kavrel::cli {

namespace {

std::vector<uint8_t> BytesOf(const std::string& Text) { return {Text.begin(), Text.end()}; }

std::vector<uint8_t> RenderAs(const picture::TModuleGrid& Grid, const TRenderSettings& Settings) {
    // The two text formats ignore Scale and Colours. There is no default case, so a compiler can
    // warn when a new TFormat is not handled; the empty return below only covers values outside
    // the enumeration.
    switch (Settings.Format) {
        case TFormat::Png: return picture::EncodeSymbolPng(Grid, Settings.Scale, Settings.Colours);
        case TFormat::Bmp: return picture::EncodeSymbolBmp(Grid, Settings.Scale, Settings.Colours);
        case TFormat::Svg: return BytesOf(picture::EncodeSymbolSvg(Grid, Settings.Scale, Settings.Colours));
        case TFormat::Txt: return BytesOf(picture::EncodeSymbolText(Grid));
        case TFormat::Utf8: return BytesOf(picture::EncodeSymbolHalfBlocks(Grid, Settings.TerminalColours));
    }
    return {};
}

}  // namespace

std::vector<uint8_t> RenderPicture(const picture::TModuleGrid& Grid, const TRenderSettings& Settings) {
    try {
        return RenderAs(Grid, Settings);
    } catch (const std::length_error& Error) {
        throw TCliError(ecBadInput, std::string(Error.what()) + "; use a smaller -s or -m");
    }
}

}  // namespace kavrel::cli
