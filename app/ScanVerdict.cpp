/*
 * Judges whether a painted preview can be read back, and puts the verdict and the symbol's facts
 * into words. JudgePreview works only on the copies in its request, so the window can run it on
 * its worker thread; on a failed read it repaints variants to find the cause. FactsOf condenses a
 * symbol into plain values, which StatusLine and StatusDescription join with the verdict, one
 * briefly and one in full sentences. The parts that need the reader drop out under
 * KAVREL_NO_READER.
 */
#include "app/ScanVerdict.h"

#include "app/Preview.h"
#include "lcl/Bitmap.h"

#ifndef KAVREL_NO_READER
#include "reader/ZBarReader.h"
#endif

namespace {

#ifndef KAVREL_NO_READER

bool ReadsBack(const TPixelPicture& Picture, const std::string& Payload) {
    // Exactly one result with the same bytes counts; no result, or a second one beside the
    // payload, is a failure.
    return kavrel::reader::DecodeQRRgb(Picture.Width, Picture.Height, Picture.Pixels) ==
           std::vector<std::string>{Payload};
}

lcl::TBitmap BitmapOf(const TPixelPicture& Picture) {
    lcl::TBitmap Bitmap;
    Bitmap.SetSize(Picture.Width, Picture.Height);
    Bitmap.Canvas().SetRGBPixels(Picture.Pixels);
    return Bitmap;
}

// The preview painted anew by the window's own rules.
TPixelPicture Repainted(const lcl::TBitmap& Modules, int32_t Width, int32_t Height, const std::string& Comment) {
    lcl::TBitmap Preview;
    Preview.SetSize(Width, Height);
    // Going through the window's own paint routine keeps the trial picture true to the screen:
    // only the size or the comment given here can differ.
    PaintQRCodePreview(Preview.Canvas(), Width, Height, &Modules, Comment);
    return {Width, Height, Preview.Canvas().RGBPixels()};
}

#endif

// 2,953: thousands grouped as in English.
std::string Grouped(int32_t Value) {
    const std::string Digits = std::to_string(Value);
    std::string Text;
    for (size_t i = 0; i < Digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 2953 at i = 1, with 3
        // left. Without i > 0, 100 would become ",100".
        if (i > 0 && (Digits.size() - i) % 3 == 0) Text += ',';
        Text += Digits[i];
    }
    return Text;
}

// "8" or "3-4": nearest-neighbour blocks differ by at most one pixel.
std::string PixelsPerModule(int32_t PreviewWidth, int32_t PreviewHeight, int32_t BitmapSide) {
    // Guards the division below; the window passes 0 while it has no bitmap.
    if (BitmapSide <= 0) return "0";
    const int32_t Drawn = DrawnSymbolSide(PreviewWidth, PreviewHeight, BitmapSide);
    const int32_t Low = Drawn / BitmapSide;
    // BitmapSide counts the quiet zone, which is drawn too. With 29 modules, 232 pixels give "8";
    // 100 pixels leave a remainder after 3 × 29 = 87 and give "3–4".
    if (Drawn % BitmapSide == 0) return std::to_string(Low);
    return std::to_string(Low) + "\u2013" + std::to_string(Low + 1);
}

const char* UnitName(kavrel::TDataMode Mode) {
    switch (Mode) {
        case kavrel::dmNumeric: return "digits";
        case kavrel::dmAlphanumeric: return "characters";
        default: return "bytes";
    }
}

const char* ModeName(const TSymbolFacts& Facts) {
    switch (Facts.DataMode) {
        case kavrel::dmNumeric: return "numeric";
        case kavrel::dmAlphanumeric: return "alphanumeric";
        default: return "byte mode";
    }
}

const char* LongModeName(const TSymbolFacts& Facts) {
    switch (Facts.DataMode) {
        case kavrel::dmNumeric: return "numeric mode";
        case kavrel::dmAlphanumeric: return "alphanumeric mode";
        default: break;
    }
    // Any byte encoding other than ceISO88591 is reported as UTF-8.
    return Facts.ByteEncoding == kavrel::ceISO88591 ? "byte mode (Latin-1)" : "byte mode (UTF-8)";
}

const char* ShortVerdict(TScanVerdict Verdict, bool Checking) {
    // Comes before the verdict because, while a check runs, Verdict still belongs to the picture
    // judged before.
    if (Checking) return "Checking whether it scans\u2026";
    switch (Verdict) {
        case svScans: return "\u2713 Scans: ZBar reads it back.";
        case svCommentCovers: return "\u2717 The comment covers the symbol: shorten the comment.";
        case svModulesTooSmall: return "\u2717 The modules are too small here: enlarge the window.";
        case svUnreadable: return "\u2717 ZBar cannot read it back.";
        case svOtherData: return "\u2717 ZBar reads other data than the text.";
        case svNotChecked: return "Not checked: built without ZBar.";
        case svCheckUnavailable: return "Not checked: ZBar could not be loaded.";
        case svNoSymbol: break;
    }
    return "";
}

// Has the same cases as ShortVerdict; a new verdict needs a text in both, or it ends in the empty
// string.
const char* LongVerdict(TScanVerdict Verdict, bool Checking) {
    if (Checking) return "Checking whether the picture scans.";
    switch (Verdict) {
        case svScans: return "The picture scans: ZBar reads back exactly the text put in.";
        case svCommentCovers:
            return "The picture does not scan: the comment covers part of the symbol. Shorten the comment.";
        case svModulesTooSmall:
            return "The picture does not scan: the modules are too small at this size. Enlarge the window.";
        case svUnreadable: return "The picture does not scan: ZBar cannot read the symbol back.";
        case svOtherData: return "The picture does not scan: ZBar reads other data than the text put in.";
        case svNotChecked: return "Whether the picture scans is not checked: the program was built without ZBar.";
        case svCheckUnavailable: return "Whether the picture scans is not checked: ZBar could not be loaded.";
        case svNoSymbol: break;
    }
    return "";
}

const char* TooLongText = "No symbol: the text is too long.";

}  // namespace

// Finds the cause by elimination: first the preview as painted, then the same size without the
// comment, then a larger drawing without it. The first attempt that reads decides, so the order of
// the steps is part of the meaning of each verdict.
TScanVerdict JudgePreview(const TScanRequest& Request) {
    // Stands ahead of the build switch, so an empty request gets svNoSymbol even in a build
    // without the reader.
    if (Request.Payload.empty() || Request.Modules.Width <= 0) return svNoSymbol;
#ifdef KAVREL_NO_READER
    return svNotChecked;
#else
    std::string Reason;
    // Asked before decoding, so that a missing ZBar is reported as such and not as an unreadable
    // picture.
    if (!kavrel::reader::Available(Reason)) return svCheckUnavailable;
    const std::vector<std::string> Found =
        kavrel::reader::DecodeQRRgb(Request.Preview.Width, Request.Preview.Height, Request.Preview.Pixels);
    if (Found == std::vector<std::string>{Request.Payload}) return svScans;
    // Something was read, so neither size nor comment is looked into; the payload together with a
    // further result also ends here.
    if (!Found.empty()) return svOtherData;

    const lcl::TBitmap Modules = BitmapOf(Request.Modules);
    // Without a comment this repaint would only repeat the picture that has just failed, so it is
    // skipped.
    if (!Request.Comment.empty() &&
        ReadsBack(Repainted(Modules, Request.Preview.Width, Request.Preview.Height, ""), Request.Payload))
        return svCommentCovers;
    // The square is a whole multiple of the module count, so every module gets exactly 4 pixels:
    // 29 modules make 116, and version 40 with its quiet zone makes 185 × 4 = 740.
    const int32_t Comfortable = Request.Modules.Width * ComfortablePixelsPerModule;
    if (ReadsBack(Repainted(Modules, Comfortable, Comfortable, ""), Request.Payload)) return svModulesTooSmall;
    return svUnreadable;
#endif
}

TSymbolFacts FactsOf(const kavrel::TQRCodeSymbol& Symbol) {
    TSymbolFacts Facts;
    Facts.Version = Symbol.Version();
    // RowCount includes the quiet zone on both sides: 29 - 2 × 4 = 21 for version 1. Without a
    // symbol the side is set to 0 outright.
    Facts.Side = Facts.Version > 0 ? Symbol.RowCount() - 2 * Symbol.QuietZoneSize() : 0;
    Facts.DataMode = Symbol.DataMode();
    Facts.ByteEncoding = Symbol.ByteEncoding();
    Facts.Spare = Symbol.SpareCapacity();
    Facts.SpareInLargest = Symbol.SpareCapacityInLargest();
    // Version 0 alone could also mean empty text, so the text has to be looked at as well.
    Facts.TooLong = Facts.Version == 0 && !Symbol.Text().empty();
    return Facts;
}

std::string StatusLine(const TSymbolFacts& Facts, TScanVerdict Verdict, bool Checking, int32_t PreviewWidth,
                       int32_t PreviewHeight, int32_t BitmapSide) {
    // Must precede the Version test: a text that is too long has version 0 too and would otherwise
    // give an empty line.
    if (Facts.TooLong) return TooLongText;
    if (Facts.Version == 0) return "";
    // The line break separates the verdict from the facts, for a label that shows two lines. The
    // module count leaves out the quiet zone, while BitmapSide includes it.
    return std::string(ShortVerdict(Verdict, Checking)) + "\n" + "Version " + std::to_string(Facts.Version) + ", " +
           std::to_string(Facts.Side) + " modules, " + PixelsPerModule(PreviewWidth, PreviewHeight, BitmapSide) +
           " px each, " + ModeName(Facts) + "; " + Grouped(Facts.Spare) + " more fit";
}

std::string StatusDescription(const TSymbolFacts& Facts, TScanVerdict Verdict, bool Checking, int32_t PreviewWidth,
                              int32_t PreviewHeight, int32_t BitmapSide) {
    if (Facts.TooLong) return TooLongText;
    // Unlike StatusLine, this says in words that there is no symbol, so a screen reader has
    // something to read out.
    if (Facts.Version == 0) return "No symbol yet.";
    const char* Unit = UnitName(Facts.DataMode);
    return std::string(LongVerdict(Verdict, Checking)) + " Version " + std::to_string(Facts.Version) + ": " +
           std::to_string(Facts.Side) + " \u00D7 " + std::to_string(Facts.Side) + " modules, " +
           PixelsPerModule(PreviewWidth, PreviewHeight, BitmapSide) + " pixels per module, " + LongModeName(Facts) +
           ". " + Grouped(Facts.Spare) + " more " + Unit + " fit in this version, " + Grouped(Facts.SpareInLargest) +
           " in the largest.";
}
