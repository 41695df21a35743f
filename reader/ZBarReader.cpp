#include "reader/ZBarReader.h"

// zbar.h puts its C interface in namespace zbar when compiled as C++.
#include <zbar.h>

#include <memory>

namespace kavrel::reader {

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

bool HasShape(int32_t Width, int32_t Height, size_t Count) {
    return Width > 0 && Height > 0 && Count == static_cast<size_t>(Width) * static_cast<size_t>(Height);
}

// Rec. 601 luma in integers, rounded.
uint8_t Luminance(uint32_t Pixel) {
    const uint32_t R = (Pixel >> 16) & 0xFF;
    const uint32_t G = (Pixel >> 8) & 0xFF;
    const uint32_t B = Pixel & 0xFF;
    return static_cast<uint8_t>((299 * R + 587 * G + 114 * B + 500) / 1000);
}

}  // namespace

std::vector<std::string> DecodeQR(int32_t Width, int32_t Height, const std::vector<uint8_t>& Grey) {
    std::vector<std::string> Found;
    if (!HasShape(Width, Height, Grey.size())) return Found;

    const TScanner Scanner = MakeQRScanner();
    const TImage Image(zbar::zbar_image_create());
    if (!Scanner || !Image) return Found;
    zbar::zbar_image_set_format(Image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(Image.get(), static_cast<unsigned>(Width), static_cast<unsigned>(Height));
    // No cleanup handler: the caller's vector outlives the image.
    zbar::zbar_image_set_data(Image.get(), Grey.data(), Grey.size(), nullptr);

    if (zbar::zbar_scan_image(Scanner.get(), Image.get()) <= 0) return Found;
    for (const zbar::zbar_symbol_t* Symbol = zbar::zbar_image_first_symbol(Image.get()); Symbol != nullptr;
         Symbol = zbar::zbar_symbol_next(Symbol)) {
        if (zbar::zbar_symbol_get_type(Symbol) != zbar::ZBAR_QRCODE) continue;
        Found.emplace_back(zbar::zbar_symbol_get_data(Symbol), zbar::zbar_symbol_get_data_length(Symbol));
    }
    return Found;
}

std::vector<std::string> DecodeQRRgb(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    if (!HasShape(Width, Height, Pixels.size())) return {};
    std::vector<uint8_t> Grey(Pixels.size());
    for (size_t i = 0; i < Pixels.size(); ++i) Grey[i] = Luminance(Pixels[i]);
    return DecodeQR(Width, Height, Grey);
}

}  // namespace kavrel::reader
