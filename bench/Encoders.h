// One full encode per library: text in, module grid out, level L, automatic
// version and mask, the workload's data mode forced where the library would
// otherwise pick its own segmentation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bench/Workloads.h"

namespace kavrel::bench {

enum class TLibrary { Kavrel, Qrencode, Qrcodegen };

inline constexpr std::array<TLibrary, 3> AllLibraries{TLibrary::Kavrel, TLibrary::Qrencode, TLibrary::Qrcodegen};

// "kavrel", "libqrencode", "qrcodegen".
const char* LibraryName(TLibrary Library);

// Encodes Workload once, frees the result and returns the symbol's side (0 if
// none): exactly the work a caller pays for, used by the timed loops.
int EncodeOnce(TLibrary Library, const TWorkload& Workload);

// A symbol brought to one form for comparing libraries; never timed.
struct TSymbol {
    int Version = 0;
    int Mask = -1;  // -1 where the library does not report it
    int Side = 0;
    std::vector<uint8_t> Modules;  // row-major, 1 = dark
};

bool SameModules(const TSymbol& A, const TSymbol& B);

TSymbol EncodeForCheck(TLibrary Library, const TWorkload& Workload);

// qrcodegen with its mask forced (0..7) and the version pinned to Version:
// the reference that tells which mask another library's symbol carries.
TSymbol EncodeReference(const TWorkload& Workload, int Version, int Mask);

}  // namespace kavrel::bench
