// QR Code symbols read back from pictures with ZBar, so that a program can
// check that what it is about to save really scans.
//
// libzbar is not linked into the programs: it pulls in some twenty libraries
// (D-Bus, V4L, systemd, gcrypt, ...) that would slow every start. It sits in
// the module kavrel-zbar, which the first call of Available or a decoder
// loads, once per process, from any thread. The module is looked for at
// <program's folder>/../<libdir>/kavrel/, where the programs install it, and
// when that file is absent at its place in the build tree; the environment
// variable KAVREL_ZBAR_MODULE, when set, names the one file to load instead.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrel::reader {

// What the decoders throw when ZBar cannot be loaded; what() says why in one line.
class TReaderUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when ZBar is loaded (loading it on the first call); otherwise false, with
// Reason set to one line saying why, e.g. that the module or libzbar is not installed.
bool Available(std::string& Reason);

// The raw bytes of every QR Code symbol ZBar finds in an 8-bit grey picture
// (row-major, top row first, Width*Height bytes), in ZBar's order; empty when none.
// Each call uses a scanner of its own, so calls may run on several threads at once.
// A picture with a side below 1 or a size other than Width*Height gives nothing.
// Throws TReaderUnavailable when ZBar cannot be loaded, so that no caller takes
// "nothing read" for a reading that never took place.
std::vector<std::string> DecodeQR(int32_t Width, int32_t Height, const std::vector<uint8_t>& Grey);

// The same for 0x00RRGGBB pixels (grey by luminance).
std::vector<std::string> DecodeQRRgb(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels);

}  // namespace kavrel::reader
