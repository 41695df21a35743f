// --verify: the written picture read back with ZBar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/Render.h"
#include "picture/ModuleGrid.h"

namespace kavrel::cli {

// Whether this build can read pictures back (it was built with ZBar).
bool CanVerify();

// Empty when ZBar can be used now, otherwise why not in one line. The first
// call loads ZBar, which the programs do only when asked to read a picture.
std::string WhyCannotVerify();

// Grey pixels of a picture.
struct TGreyPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Grey;
};

// The pixels a reader sees in Written: PNG and BMP decoded from the bytes
// themselves; SVG, txt and utf8 rasterised from their modules (Grid) at
// Settings.Scale, as a renderer draws them. Throws TCliError(ecNotVerified)
// when Written is not a picture this program can decode.
TGreyPicture PixelsOf(const std::vector<uint8_t>& Written, const picture::TModuleGrid& Grid,
                      const TRenderSettings& Settings);

// Empty when ZBar reads exactly Payload from Picture, otherwise what went wrong.
std::string VerifyProblem(const TGreyPicture& Picture, const std::string& Payload);

}  // namespace kavrel::cli
