/*
 * Turns a written picture back into grey pixels and compares what ZBar reads from them with the
 * payload. PixelsOf chooses the way by format: PNG goes through libpng, BMP through a small
 * decoder, and the other formats are drawn from their modules. Its result goes to VerifyProblem,
 * which returns trouble as text, while undecodable bytes throw TCliError. Without
 * KAVREL_CLI_HAS_READER no check can succeed.
 */
#include "cli/Verify.h"

#include <png.h>

#include <cstring>

#include "cli/CliError.h"

#ifdef KAVREL_CLI_HAS_READER
#include "reader/ZBarReader.h"
#endif

namespace kavrel::cli {

namespace {

[[noreturn]] void Undecodable(const std::string& What) {
    throw TCliError(ecNotVerified, "--verify could not decode the written picture: " + What);
}

TGreyPicture DecodePng(const std::vector<uint8_t>& Bytes) {
    png_image Image;
    // libpng's simplified API wants the structure zeroed and the version set before the first
    // call.
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&Image, Bytes.data(), Bytes.size())) Undecodable(Image.message);
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: one byte per
    // pixel here.
    Image.format = PNG_FORMAT_GRAY;
    TGreyPicture Picture{int32_t(Image.width), int32_t(Image.height), {}};
    Picture.Grey.resize(PNG_IMAGE_SIZE(Image));
    if (!png_image_finish_read(&Image, nullptr, Picture.Grey.data(), 0, nullptr)) {
        // Undecodable does not return, so the libpng state has to be freed before it is called.
        const std::string Message = Image.message;
        png_image_free(&Image);
        Undecodable(Message);
    }
    return Picture;
}

// The weights add up to 256, so the shift by 8 divides them out: 0xFFFFFF gives 255, and 0xFF0000
// gives 255 * 77 >> 8 = 76.
uint8_t GreyOf(uint32_t Colour) {
    return uint8_t(((Colour >> 16 & 0xFF) * 77 + (Colour >> 8 & 0xFF) * 150 + (Colour & 0xFF) * 29) >> 8);
}

// Little-endian, without a range check: the caller must know that four bytes follow At.
uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t At) {
    return Bytes[At] | Bytes[At + 1] << 8 | Bytes[At + 2] << 16 | uint32_t(Bytes[At + 3]) << 24;
}

// Our own BMPs only: 24 bits, uncompressed, rows bottom-up and padded to 4 bytes.
TGreyPicture DecodeBmp(const std::vector<uint8_t>& Bytes) {
    if (Bytes.size() < 54 || Bytes[0] != 'B' || Bytes[1] != 'M') Undecodable("not a BMP file");
    const int32_t Width = int32_t(U32At(Bytes, 18)), Height = int32_t(U32At(Bytes, 22));
    // Width 5 has 15 bytes of pixels and a stride of 16. A negative width makes the stride
    // meaningless, but the test below refuses it before the stride is used.
    const size_t Offset = U32At(Bytes, 10), Stride = (size_t(Width) * 3 + 3) / 4 * 4;
    if (Width < 1 || Height < 1 || Bytes[28] != 24 || U32At(Bytes, 30) != 0 ||
        Bytes.size() < Offset + Stride * size_t(Height))
        Undecodable("not an uncompressed 24-bit BMP");
    TGreyPicture Picture{Width, Height, std::vector<uint8_t>(size_t(Width) * size_t(Height))};
    for (int32_t y = 0; y < Height; ++y) {
        // Row 0 of the picture is the last row in the file.
        const uint8_t* Row = Bytes.data() + Offset + Stride * size_t(Height - 1 - y);
        for (int32_t x = 0; x < Width; ++x) {
            const uint8_t* p = Row + 3 * x;  // blue, green, red
            Picture.Grey[size_t(y) * size_t(Width) + size_t(x)] = GreyOf(uint32_t(p[2]) << 16 | p[1] << 8 | p[0]);
        }
    }
    return Picture;
}

TGreyPicture Rasterise(const picture::TModuleGrid& Grid, int32_t Scale, const picture::TColours& Colours) {
    const int32_t Side = Grid.Side * Scale;
    TGreyPicture Picture{Side, Side, std::vector<uint8_t>(size_t(Side) * size_t(Side))};
    // Integer division maps pixels to modules: at scale 4, pixels 0 to 3 fall in module 0 and 4 to
    // 7 in module 1.
    for (int32_t y = 0; y < Side; ++y)
        for (int32_t x = 0; x < Side; ++x)
            Picture.Grey[size_t(y) * size_t(Side) + size_t(x)] =
                GreyOf(Grid.IsDark(y / Scale, x / Scale) ? Colours.Dark : Colours.Light);
    return Picture;
}

std::string Hex(const std::string& Bytes, size_t Most) {
    static const char Digits[] = "0123456789abcdef";
    std::string Text;
    for (size_t i = 0; i < Bytes.size() && i < Most; ++i) {
        // Without uint8_t, a byte from 0x80 up could become a negative index.
        Text += Digits[uint8_t(Bytes[i]) >> 4];
        Text += Digits[uint8_t(Bytes[i]) & 15];
    }
    return Bytes.size() > Most ? Text + "..." : Text;
}

}  // namespace

bool CanVerify() {
#ifdef KAVREL_CLI_HAS_READER
    return true;
#else
    return false;
#endif
}

std::string WhyCannotVerify() {
#ifdef KAVREL_CLI_HAS_READER
    std::string Reason;
    return reader::Available(Reason) ? "" : Reason;
#else
    return "this kavrel-cli was built without ZBar";
#endif
}

TGreyPicture PixelsOf(const std::vector<uint8_t>& Written, const picture::TModuleGrid& Grid,
                      const TRenderSettings& Settings) {
    switch (Settings.Format) {
        case TFormat::Png: return DecodePng(Written);
        case TFormat::Bmp: return DecodeBmp(Written);
        default:
            // Text has no pixels of its own; drawn as a terminal draws half blocks,
            // each module is a square of the scale.
            return Rasterise(Grid, Settings.Scale,
                             Settings.Format == TFormat::Svg ? Settings.Colours : picture::TColours{});
    }
}

std::string VerifyProblem(const TGreyPicture& Picture, const std::string& Payload) {
#ifdef KAVREL_CLI_HAS_READER
    const auto Found = reader::DecodeQR(Picture.Width, Picture.Height, Picture.Grey);
    if (Found.empty()) return "ZBar found no QR Code symbol in the written picture";
    // One symbol was drawn, so a second one is a problem even if the payload is among them.
    if (Found.size() > 1) return "ZBar found " + std::to_string(Found.size()) + " symbols in the written picture";
    if (Found[0] != Payload)
        return "ZBar read " + std::to_string(Found[0].size()) + " bytes (" + Hex(Found[0], 16) + ") instead of the " +
               std::to_string(Payload.size()) + " put in (" + Hex(Payload, 16) + ")";
    return "";
#else
    (void)Picture;
    (void)Payload;
    // An empty result would mean the payload was read back, so this build has to return a reason.
    return "this kavrel-cli was built without ZBar";
#endif
}

}  // namespace kavrel::cli
