// Encodes one workload with one library Count times, for counting instructions
// under callgrind: the count of a run with Count = 0 is the driver's own cost
// (start-up, making the texts, one warm-up encode), so subtracting it leaves
// Count encodes and nothing else.
//
//   kavrel_bench_driver --list
//   kavrel_bench_driver WORKLOAD LIBRARY COUNT
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/Encoders.h"
#include "bench/Workloads.h"

namespace {

using namespace kavrel::bench;

int Usage() {
    std::cerr << "usage: kavrel_bench_driver --list | WORKLOAD LIBRARY COUNT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<TWorkload> Workloads = MakeWorkloads();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    if (Args.size() == 1 && Args[0] == "--list") {
        for (const TWorkload& Workload : Workloads) {
            for (const TLibrary Library : AllLibraries) {
                std::cout << Workload.Name << '\t' << LibraryName(Library) << '\n';
            }
        }
        return 0;
    }
    if (Args.size() != 3) return Usage();
    const TWorkload* Workload = nullptr;
    for (const TWorkload& Candidate : Workloads) {
        if (Candidate.Name == Args[0]) Workload = &Candidate;
    }
    const TLibrary* Library = nullptr;
    for (const TLibrary& Candidate : AllLibraries) {
        if (LibraryName(Candidate) == Args[1]) Library = &Candidate;
    }
    char* End = nullptr;
    const long Count = std::strtol(Args[2].c_str(), &End, 10);
    if (Workload == nullptr || Library == nullptr || *End != '\0' || Count < 0) return Usage();

    // The warm-up runs in both runs, so lazy symbol binding and first-touch
    // costs cancel out of the difference.
    const int Side = EncodeOnce(*Library, *Workload);
    if (Side != 17 + 4 * Workload->ExpectedVersion) {
        std::cerr << Workload->Name << ": " << Args[1] << " made a symbol of side " << Side << ", expected version "
                  << Workload->ExpectedVersion << "\n";
        return 1;
    }
    long Sink = 0;
    for (long i = 0; i < Count; ++i) Sink += EncodeOnce(*Library, *Workload);
    return Sink == Count * Side ? 0 : 1;
}
