// A symbol's grid in the chosen picture format.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/Options.h"
#include "picture/ModuleGrid.h"

namespace kavrel::cli {

struct TRenderSettings {
    TFormat Format = TFormat::Png;
    int32_t Scale = 8;
    picture::TColours Colours;
    bool TerminalColours = false;  // utf8 only: force black on white with terminal escapes
};

// The picture's bytes; throws TCliError(ecBadInput) when the picture is too large for its format.
std::vector<uint8_t> RenderPicture(const picture::TModuleGrid& Grid, const TRenderSettings& Settings);

}  // namespace kavrel::cli
