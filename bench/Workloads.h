// The texts every library encodes side by side, each in one fixed data mode so
// that all of them land on the same version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel::bench {

enum class TWorkloadMode { Numeric, Alphanumeric, Byte };

struct TWorkload {
    std::string Name;   // short id used in benchmark names and on the command line
    std::string Label;  // what the table shows
    TWorkloadMode Mode;
    int ExpectedVersion;  // at level L; every library must choose it
    // The same characters in the form each library takes, made before timing.
    std::string Bytes;          // Latin-1 in byte mode; for libqrencode
    std::vector<uint8_t> Data;  // for qrcodegen's byte segments
    std::u16string Text;        // UTF-16 code units; for Kavrel
};

// The eight workloads in table order, made afresh (deterministic, no files).
std::vector<TWorkload> MakeWorkloads();

}  // namespace kavrel::bench
