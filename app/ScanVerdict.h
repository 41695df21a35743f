// Whether the preview, exactly as Save would write it, scans; why not, in
// words a user can act on; and the facts of the symbol. No display needed:
// the window hands over copies of its pixels, so a check can run on a thread
// of its own while the window goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qrcode/QRCodeSymbol.h"

enum TScanVerdict : uint8_t {
    svNoSymbol,          // nothing to read: no text, or a text that no symbol holds
    svScans,             // ZBar reads back exactly the bytes put in
    svCommentCovers,     // it reads without the comment: the comment hides modules it needs
    svModulesTooSmall,   // it does not read at this size but reads when drawn larger
    svUnreadable,        // it does not read even drawn large without the comment
    svOtherData,         // ZBar reads something other than what was put in
    svNotChecked,        // the program was built without ZBar
    svCheckUnavailable,  // ZBar could not be loaded (not installed): nothing was read
};

// A picture as 0x00RRGGBB values, rows from the top.
struct TPixelPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

// What judging one painted preview takes, all of it copies.
struct TScanRequest {
    TPixelPicture Preview;  // the preview as painted: the pixels Save writes
    TPixelPicture Modules;  // the module bitmap it was painted from, quiet zone included
    std::string Comment;    // the comment it was painted with
    std::string Payload;    // the bytes the symbol carries (TQRCodeSymbol::Payload)
};

// Reads Request.Preview with ZBar and, when that fails, finds out why: the
// same preview painted by the same rules without the comment, then the
// symbol alone at a comfortable module size.
TScanVerdict JudgePreview(const TScanRequest& Request);

// Modules are drawn at least this many pixels wide when the check looks for
// the reason: 4 px is the size at which ZBar reads every version.
inline constexpr int32_t ComfortablePixelsPerModule = 4;

// The facts of the last symbol that the status line shows.
struct TSymbolFacts {
    int32_t Version = 0;  // 1..40, 0 without a symbol
    int32_t Side = 0;     // modules per side, quiet zone excluded
    kavrel::TDataMode DataMode = kavrel::dmTerminator;
    kavrel::TContentEncoding ByteEncoding = kavrel::ceAuto;
    int32_t Spare = 0;           // more units of the text's kind that the version holds
    int32_t SpareInLargest = 0;  // and that version 40 holds
    bool TooLong = false;        // there was text, but no symbol holds it
};

TSymbolFacts FactsOf(const kavrel::TQRCodeSymbol& Symbol);

// The status line's two short lines: the verdict, then the facts with the
// pixels per module of a preview of PreviewWidth × PreviewHeight showing a
// module bitmap of BitmapSide pixels. Empty without text.
std::string StatusLine(const TSymbolFacts& Facts, TScanVerdict Verdict, bool Checking, int32_t PreviewWidth,
                       int32_t PreviewHeight, int32_t BitmapSide);

// The same in full sentences, for screen readers.
std::string StatusDescription(const TSymbolFacts& Facts, TScanVerdict Verdict, bool Checking, int32_t PreviewWidth,
                              int32_t PreviewHeight, int32_t BitmapSide);
