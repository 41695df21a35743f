// The desktop's clipboard, the one that Ctrl+C and Ctrl+V use.
#pragma once

#include "lcl/Bitmap.h"

namespace lcl {

class TClipboard {
public:
    // Offers an exact copy of Picture's pixels to other programs as an image
    // (PNG, BMP and the other formats GTK writes without loss of pixels),
    // in place of what the clipboard held. An empty picture clears it.
    static void SetPicture(const TBitmap& Picture);
};

}  // namespace lcl
