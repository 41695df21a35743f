// QR Code symbols read back from pictures with ZBar, so that a program can
// check that what it is about to save really scans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel::reader {

// The raw bytes of every QR Code symbol ZBar finds in an 8-bit grey picture
// (row-major, top row first, Width*Height bytes), in ZBar's order; empty when none.
// Each call uses a scanner of its own, so calls may run on several threads at once.
// A picture with a side below 1 or a size other than Width*Height gives nothing.
std::vector<std::string> DecodeQR(int32_t Width, int32_t Height, const std::vector<uint8_t>& Grey);

// The same for 0x00RRGGBB pixels (grey by luminance).
std::vector<std::string> DecodeQRRgb(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels);

}  // namespace kavrel::reader
