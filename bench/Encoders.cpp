/*
 * Runs a workload through one of three QR libraries and hands back either just the symbol's side
 * or the whole symbol in a common form. Both routes share the same per-library encode helpers, so
 * the symbols that are checked come from the same calls as the ones that are timed. The checking
 * route then copies each library's own result into a row-major grid of 0 and 1, which makes
 * symbols comparable byte by byte. No state is kept between calls.
 */
#include "bench/Encoders.h"

#include <memory>

#include <qrencode.h>
#include <qrcodegen.hpp>

#include "qrcode/QRCodeSymbol.h"

namespace kavrel::bench {
namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

// A QRcode owns a separate module buffer, so it has to go back through the library's own release
// function. unique_ptr skips the deleter when the encode returned null.
struct TQrencodeFree {
    void operator()(QRcode* Code) const { QRcode_free(Code); }
};
using TQrencodeResult = std::unique_ptr<QRcode, TQrencodeFree>;

T2DBooleanArray EncodeKavrel(const TWorkload& Workload) {
    switch (Workload.Mode) {
        case TWorkloadMode::Numeric: return EncodeToModuleGrid(Workload.Text, ceNumeric);
        case TWorkloadMode::Alphanumeric: return EncodeToModuleGrid(Workload.Text, ceAlphanumeric);
        case TWorkloadMode::Byte: break;
    }
    return EncodeToModuleGrid(Workload.Text, ceISO88591);
}

// Digits and alphanumeric texts go through libqrencode's string entry point,
// whose segmentation keeps such texts in one segment (checked at start-up);
// bytes go through the data entry point, which is 8-bit mode only.
TQrencodeResult EncodeQrencode(const TWorkload& Workload) {
    if (Workload.Mode == TWorkloadMode::Byte) {
        return TQrencodeResult(
            QRcode_encodeData(static_cast<int>(Workload.Data.size()), Workload.Data.data(), 0, QR_ECLEVEL_L));
    }
    // Version 0 leaves the choice of size to the library, and the final 1 keeps lower-case letters
    // from being folded to upper case.
    return TQrencodeResult(QRcode_encodeString(Workload.Bytes.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
}

QrSegment MakeSegment(const TWorkload& Workload) {
    switch (Workload.Mode) {
        case TWorkloadMode::Numeric: return QrSegment::makeNumeric(Workload.Bytes.c_str());
        case TWorkloadMode::Alphanumeric: return QrSegment::makeAlphanumeric(Workload.Bytes.c_str());
        case TWorkloadMode::Byte: break;
    }
    return QrSegment::makeBytes(Workload.Data);
}

QrCode EncodeQrcodegen(const TWorkload& Workload, int MinVersion = 1, int MaxVersion = 40, int Mask = -1) {
    // The final false turns off error correction boosting, which would otherwise raise the level
    // above LOW whenever the chosen version has room. Data too long for MaxVersion makes the
    // library throw.
    return QrCode::encodeSegments({MakeSegment(Workload)}, QrCode::Ecc::LOW, MinVersion, MaxVersion, Mask, false);
}

TSymbol FromKavrel(const T2DBooleanArray& Grid) {
    TSymbol Symbol;
    Symbol.Side = static_cast<int>(Grid.size());
    // A side is 4 * version + 17, so 21 gives 1 and 177 gives 40. An empty grid is handled apart,
    // as the formula would give -4.
    Symbol.Version = Symbol.Side == 0 ? 0 : (Symbol.Side - 17) / 4;
    Symbol.Modules.resize(static_cast<size_t>(Symbol.Side) * Symbol.Side);
    for (int x = 0; x < Symbol.Side; ++x) {
        for (int y = 0; y < Symbol.Side; ++y) {
            // The source grid is indexed column first, the target row by row: with side 21, x = 3
            // and y = 2 land at index 45.
            Symbol.Modules[static_cast<size_t>(y) * Symbol.Side + x] = Grid[x][y] ? 1 : 0;
        }
    }
    return Symbol;
}

TSymbol FromQrencode(const QRcode* Code) {
    TSymbol Symbol;
    if (Code == nullptr) return Symbol;
    Symbol.Version = Code->version;
    Symbol.Side = Code->width;
    Symbol.Modules.resize(static_cast<size_t>(Symbol.Side) * Symbol.Side);
    // Bit 0 of each byte is the module's colour; the other bits tell what the module belongs to.
    for (size_t i = 0; i < Symbol.Modules.size(); ++i) Symbol.Modules[i] = Code->data[i] & 1;
    return Symbol;
}

TSymbol FromQrcodegen(const QrCode& Code) {
    TSymbol Symbol;
    Symbol.Version = Code.getVersion();
    Symbol.Mask = Code.getMask();
    Symbol.Side = Code.getSize();
    Symbol.Modules.resize(static_cast<size_t>(Symbol.Side) * Symbol.Side);
    for (int y = 0; y < Symbol.Side; ++y) {
        for (int x = 0; x < Symbol.Side; ++x) {
            Symbol.Modules[static_cast<size_t>(y) * Symbol.Side + x] = Code.getModule(x, y) ? 1 : 0;
        }
    }
    return Symbol;
}

}  // namespace

const char* LibraryName(TLibrary Library) {
    switch (Library) {
        case TLibrary::Kavrel: return "kavrel";
        case TLibrary::Qrencode: return "libqrencode";
        case TLibrary::Qrcodegen: return "qrcodegen";
    }
    return "?";
}

int EncodeOnce(TLibrary Library, const TWorkload& Workload) {
    switch (Library) {
        case TLibrary::Kavrel: return static_cast<int>(EncodeKavrel(Workload).size());
        case TLibrary::Qrencode: {
            const TQrencodeResult Code = EncodeQrencode(Workload);
            return Code ? Code->width : 0;
        }
        case TLibrary::Qrcodegen: return EncodeQrcodegen(Workload).getSize();
    }
    return 0;
}

TSymbol EncodeForCheck(TLibrary Library, const TWorkload& Workload) {
    switch (Library) {
        case TLibrary::Kavrel: return FromKavrel(EncodeKavrel(Workload));
        // The temporary owner lives until the full expression ends, so the modules are copied
        // before the QRcode is freed.
        case TLibrary::Qrencode: return FromQrencode(EncodeQrencode(Workload).get());
        case TLibrary::Qrcodegen: return FromQrcodegen(EncodeQrcodegen(Workload));
    }
    return {};
}

TSymbol EncodeReference(const TWorkload& Workload, int Version, int Mask) {
    return FromQrcodegen(EncodeQrcodegen(Workload, Version, Version, Mask));
}

// Version and Mask are left out, so symbols whose library reports no mask can still match.
bool SameModules(const TSymbol& A, const TSymbol& B) { return A.Side == B.Side && A.Modules == B.Modules; }

}  // namespace kavrel::bench
