// Uncompressed 24-bit Windows BMP files, and writing a file so that it is
// either replaced whole or left untouched. Standard C++ and POSIX only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lcl/EFCreateError.h"

namespace lcl {

// Returns the whole file: the 14-byte file header ("BM"), the 40-byte info
// header (1 plane, 24 bits, no compression, 100 pixels per metre both ways,
// no palette), then the rows bottom-up, 3 bytes per pixel in blue, green, red
// order, each row padded with zero bytes to a multiple of 4.
// Pixels is row-major, top row first, each 0x00RRGGBB (the top byte is ignored).
// Throws std::invalid_argument when Width or Height is below 1 or Pixels does
// not hold Width × Height values, and std::length_error when the file would
// not fit the header's 32-bit size field.
std::vector<uint8_t> EncodeBmp24(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels);

// Writes Bytes to a new temporary file in FileName's folder, flushes it to the
// disk and only then renames it over FileName; an existing file keeps its
// permission bits. On any failure the temporary is removed, an existing
// FileName is untouched, and EFCreateError carries FileName as given and the
// system's reason (strerror).
void WriteFileWhole(const std::string& FileName, const std::vector<uint8_t>& Bytes);

}  // namespace lcl
