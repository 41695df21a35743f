// kavrel-zbar: the one place that calls libzbar, loaded on demand by
// kavrel_reader (reader/ZBarReader.cpp).
#include "reader/ZBarModule.h"

// zbar.h puts its C interface in namespace zbar when compiled as C++.
#include <zbar.h>

#include <memory>

namespace {

struct TScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t* Scanner) const { zbar::zbar_image_scanner_destroy(Scanner); }
};
struct TImageDeleter {
    void operator()(zbar::zbar_image_t* Image) const { zbar::zbar_image_destroy(Image); }
};
using TScanner = std::unique_ptr<zbar::zbar_image_scanner_t, TScannerDeleter>;
using TImage = std::unique_ptr<zbar::zbar_image_t, TImageDeleter>;

// Only QR Code, and binary mode, so that ZBar hands back the stored bytes
// instead of guessing a character set and converting them.
TScanner MakeQRScanner() {
    TScanner Scanner(zbar::zbar_image_scanner_create());
    if (!Scanner) return Scanner;
    zbar::zbar_image_scanner_set_config(Scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(Scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_scanner_set_config(Scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    return Scanner;
}

}  // namespace

int kavrel_zbar_decode_qr_v1(int32_t width, int32_t height, const uint8_t* grey, kavrel_zbar_found_fn found,
                             void* context) {
    const TScanner Scanner = MakeQRScanner();
    const TImage Image(zbar::zbar_image_create());
    if (!Scanner || !Image) return KAVREL_ZBAR_NO_MEMORY;
    const size_t Size = static_cast<size_t>(width) * static_cast<size_t>(height);
    zbar::zbar_image_set_format(Image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(Image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    // No cleanup handler: the caller's picture outlives the image.
    zbar::zbar_image_set_data(Image.get(), grey, Size, nullptr);

    if (zbar::zbar_scan_image(Scanner.get(), Image.get()) <= 0) return 0;
    int Count = 0;
    for (const zbar::zbar_symbol_t* Symbol = zbar::zbar_image_first_symbol(Image.get()); Symbol != nullptr;
         Symbol = zbar::zbar_symbol_next(Symbol)) {
        if (zbar::zbar_symbol_get_type(Symbol) != zbar::ZBAR_QRCODE) continue;
        if (found(context, zbar::zbar_symbol_get_data(Symbol), zbar::zbar_symbol_get_data_length(Symbol)) != 0)
            return KAVREL_ZBAR_STOPPED;
        ++Count;
    }
    return Count;
}
