// Times Kavrel's full encode beside libqrencode and qrcodegen on the same
// texts, checks that all three made the same kind of symbol, counts each
// encode's peak heap and prints one Markdown table per run.
//
//   kavrel_benchmark [--instructions=FILE] [Google Benchmark flags]
//
// FILE holds "workload<TAB>library<TAB>instructions per encode" lines, as
// bench/callgrind.sh writes them; without it the instruction columns stay empty.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "bench/Encoders.h"
#include "bench/HeapCounter.h"
#include "bench/Workloads.h"

namespace kavrel::bench {
namespace {

using TKey = std::pair<std::string, std::string>;  // workload, library

struct TCheck {
    int Version = 0;
    int Mask = -1;        // -1: no reference mask reproduces the symbol
    bool Agrees = false;  // expected version, and the same symbol as the reference with its mask
};

struct TMeasure {
    TCheck Check;
    int64_t PeakHeap = 0;
    std::optional<double> MedianNs;
    std::optional<double> Instructions;
};

const char* ModeName(TWorkloadMode Mode) {
    switch (Mode) {
        case TWorkloadMode::Numeric: return "numeric";
        case TWorkloadMode::Alphanumeric: return "alphanumeric";
        case TWorkloadMode::Byte: return "byte";
    }
    return "?";
}

// A symbol in the workload's mode at its version is fixed up to the mask, so
// matching one of the eight reference symbols proves mode, segmentation,
// padding and error correction all agree, and tells the mask.
TCheck CheckSymbol(TLibrary Library, const TWorkload& Workload) {
    const TSymbol Symbol = EncodeForCheck(Library, Workload);
    TCheck Check;
    Check.Version = Symbol.Version;
    if (Symbol.Version != Workload.ExpectedVersion) return Check;
    for (int Mask = 0; Mask < 8; ++Mask) {
        if (SameModules(Symbol, EncodeReference(Workload, Symbol.Version, Mask))) {
            Check.Mask = Mask;
            Check.Agrees = Symbol.Mask < 0 || Symbol.Mask == Mask;
            break;
        }
    }
    return Check;
}

// The counter must see both operator new and C's malloc (libqrencode's), or
// every heap figure would be silently low.
bool HeapCounterSeesAllocations() {
    const THeapPeak Heap;
    const std::unique_ptr<char[]> Block = std::make_unique<char[]>(4096);
    benchmark::DoNotOptimize(Block.get());
    void* const CBlock = std::malloc(4096);
    benchmark::DoNotOptimize(CBlock);
    std::free(CBlock);
    return Heap.Peak() >= 2 * 4096;
}

int64_t PeakHeapPerEncode(TLibrary Library, const TWorkload& Workload) {
    const THeapPeak Heap;
    benchmark::DoNotOptimize(EncodeOnce(Library, Workload));
    return Heap.Peak();
}

// Passes every run on to the console and keeps the median CPU time per encode.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    TMedianReporter(std::map<std::string, double>& Medians, OutputOptions Options)
        : ConsoleReporter(Options), FMedians(Medians) {}

    void ReportRuns(const std::vector<Run>& Reports) override {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run& Report : Reports) {
            if (Report.run_type == Run::RT_Aggregate && Report.aggregate_name == "median" && !Report.error_occurred) {
                FMedians[Report.run_name.function_name] = Report.GetAdjustedCPUTime();
            }
        }
    }

private:
    std::map<std::string, double>& FMedians;
};

std::map<TKey, double> ReadInstructions(const std::string& Path) {
    std::map<TKey, double> Result;
    std::ifstream File(Path);
    if (!File) {
        std::cerr << "cannot read instruction counts from " << Path << "\n";
        return Result;
    }
    std::string Line;
    while (std::getline(File, Line)) {
        if (Line.empty() || Line[0] == '#') continue;
        std::istringstream Fields(Line);
        std::string Workload, Library;
        double Count = 0;
        if (Fields >> Workload >> Library >> Count) Result[{Workload, Library}] = Count;
    }
    return Result;
}

// Pulls our own flag out of argv and puts Defaults in front of the caller's
// flags, so the caller's win.
std::string TakeOptions(std::vector<char*>& Args, std::span<std::string> Defaults) {
    std::string Instructions;
    const std::string_view Flag = "--instructions=";
    std::vector<char*> Kept{Args.front()};
    for (std::string& Default : Defaults) Kept.push_back(Default.data());
    for (size_t i = 1; i < Args.size(); ++i) {
        const std::string_view Arg = Args[i];
        if (Arg.substr(0, Flag.size()) == Flag) {
            Instructions = std::string(Arg.substr(Flag.size()));
        } else {
            Kept.push_back(Args[i]);
        }
    }
    Args = Kept;
    return Instructions;
}

std::string Cell(const std::optional<double>& Value, const char* Format) {
    if (!Value) return "–";
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, *Value);
    return Text;
}

std::optional<double> Ratio(const std::optional<double>& Value, const std::optional<double>& Base) {
    if (!Value || !Base || *Base <= 0) return std::nullopt;
    return *Value / *Base;
}

std::optional<double> HeapOf(const TMeasure& M) { return static_cast<double>(M.PeakHeap); }

// The peer with the lower median time, which every ratio and the goal refer
// to; nothing when either peer was not timed in this run.
const TMeasure* FastestPeer(const std::map<TKey, TMeasure>& Measures, const std::string& Workload) {
    const TMeasure& Qrencode = Measures.at({Workload, LibraryName(TLibrary::Qrencode)});
    const TMeasure& Qrcodegen = Measures.at({Workload, LibraryName(TLibrary::Qrcodegen)});
    if (!Qrencode.MedianNs || !Qrcodegen.MedianNs) return nullptr;
    return *Qrencode.MedianNs <= *Qrcodegen.MedianNs ? &Qrencode : &Qrcodegen;
}

// At most half the fastest peer's time and instructions and no more than its
// peak heap; at version 40 the aim is a quarter of time and instructions.
std::string GoalVerdict(const TWorkload& Workload, const std::optional<double>& Time,
                        const std::optional<double>& Instructions, const std::optional<double>& Heap) {
    if (!Time || !Instructions || !Heap) return "–";
    std::string Missed;
    const auto Miss = [&Missed](const char* What) { Missed += Missed.empty() ? What : std::string(", ") + What; };
    if (*Time > 0.5) Miss("time");
    if (*Instructions > 0.5) Miss("instructions");
    if (*Heap > 1.0) Miss("heap");
    if (!Missed.empty()) return "missed: " + Missed;
    if (Workload.ExpectedVersion != 40) return "met";
    return *Time <= 0.25 && *Instructions <= 0.25 ? "met, ¼ too" : "met, not ¼";
}

void PrintTable(const std::vector<TWorkload>& Workloads, const std::map<TKey, TMeasure>& Measures) {
    std::cout << "| Workload | Mode | Library | Version | Mask | Median time (ns) | × fastest peer | Peak heap (B)"
                 " | × fastest peer | Instructions | × fastest peer | Goal |\n"
                 "|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const TWorkload& Workload : Workloads) {
        const TMeasure* Fastest = FastestPeer(Measures, Workload.Name);
        const auto Base = [Fastest](const std::optional<double> TMeasure::*Field) {
            return Fastest == nullptr ? std::nullopt : Fastest->*Field;
        };
        for (const TLibrary Library : AllLibraries) {
            const TMeasure& M = Measures.at({Workload.Name, LibraryName(Library)});
            const std::optional<double> TimeRatio = Ratio(M.MedianNs, Base(&TMeasure::MedianNs));
            const std::optional<double> HeapRatio =
                Ratio(HeapOf(M), Fastest == nullptr ? std::nullopt : HeapOf(*Fastest));
            const std::optional<double> CountRatio = Ratio(M.Instructions, Base(&TMeasure::Instructions));
            std::cout << "| " << Workload.Label << " | " << ModeName(Workload.Mode) << " | " << LibraryName(Library)
                      << " | " << M.Check.Version << (M.Check.Agrees ? "" : " ✗") << " | "
                      << (M.Check.Mask < 0 ? std::string("?") : std::to_string(M.Check.Mask)) << " | "
                      << Cell(M.MedianNs, "%.0f") << " | " << Cell(TimeRatio, "%.2f") << " | " << M.PeakHeap << " | "
                      << Cell(HeapRatio, "%.2f") << " | " << Cell(M.Instructions, "%.0f") << " | "
                      << Cell(CountRatio, "%.2f") << " | "
                      << (Library == TLibrary::Kavrel ? GoalVerdict(Workload, TimeRatio, CountRatio, HeapRatio) : "")
                      << " |\n";
        }
    }
    std::cout << "\nMedian CPU time per encode; peak heap per encode, result included, in bytes requested;"
                 " instructions per encode counted by callgrind. Ratios are to the peer with the lower median time"
                 " on that workload (1.00 on its row). Mask: the mask whose reference symbol equals the library's."
                 " ✗: version or symbol differs from the reference.\n";
}

// What the checks before the timed runs found.
struct TChecks {
    bool HeapCounted = true;   // every encode's heap could be counted
    bool PeersAgree = true;    // both peers made the reference symbols
    bool KavrelAgrees = true;  // so did Kavrel
};

// Checks every library's symbol on every workload against the reference and counts its
// peak heap per encode, saying on standard error what does not agree. Stops at a heap
// that cannot be counted.
TChecks CheckSymbolsAndHeap(const std::vector<TWorkload>& Workloads, std::map<TKey, TMeasure>& Measures) {
    TChecks Checks;
    for (const TWorkload& Workload : Workloads) {
        for (const TLibrary Library : AllLibraries) {
            TMeasure& M = Measures[{Workload.Name, LibraryName(Library)}];
            M.Check = CheckSymbol(Library, Workload);
            M.PeakHeap = PeakHeapPerEncode(Library, Workload);
            if (M.PeakHeap < 0) {
                std::cerr << Workload.Name << ": " << LibraryName(Library) << " holds too many blocks to count\n";
                Checks.HeapCounted = false;
                return Checks;
            }
            if (!M.Check.Agrees) {
                std::cerr << Workload.Name << ": " << LibraryName(Library) << " made version " << M.Check.Version
                          << (M.Check.Version == Workload.ExpectedVersion ? " but not the reference symbol"
                                                                          : " instead of the expected one")
                          << " (expected version " << Workload.ExpectedVersion << ", " << ModeName(Workload.Mode)
                          << " mode)\n";
                (Library == TLibrary::Kavrel ? Checks.KavrelAgrees : Checks.PeersAgree) = false;
            }
        }
    }
    return Checks;
}

// One timed benchmark per workload and library, named "workload/library".
void RegisterBenchmarks(const std::vector<TWorkload>& Workloads, const std::map<TKey, TMeasure>& Measures) {
    for (const TWorkload& Workload : Workloads) {
        for (const TLibrary Library : AllLibraries) {
            const TMeasure& M = Measures.at({Workload.Name, LibraryName(Library)});
            benchmark::RegisterBenchmark((Workload.Name + "/" + LibraryName(Library)).c_str(),
                                         [&Workload, Library, &M](benchmark::State& State) {
                                             for (auto _ : State) {
                                                 benchmark::DoNotOptimize(EncodeOnce(Library, Workload));
                                             }
                                             State.counters["version"] = M.Check.Version;
                                             State.counters["peak_heap_B"] = static_cast<double>(M.PeakHeap);
                                         });
        }
    }
}

// Runs the registered benchmarks with Google Benchmark's console report on standard error;
// the median CPU time per encode of each, by benchmark name.
std::map<std::string, double> RunBenchmarks() {
    std::map<std::string, double> Medians;
    // The console report goes to standard error, so colour follows that stream.
    const auto Options = static_cast<benchmark::ConsoleReporter::OutputOptions>(
        benchmark::ConsoleReporter::OO_Tabular | (isatty(STDERR_FILENO) ? benchmark::ConsoleReporter::OO_Color : 0));
    TMedianReporter Reporter(Medians, Options);
    Reporter.SetOutputStream(&std::cerr);
    Reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return Medians;
}

// Puts the medians and the instruction counts of InstructionsPath (none when it is
// empty) beside the checks.
void AddFigures(std::map<TKey, TMeasure>& Measures, const std::map<std::string, double>& Medians,
                const std::string& InstructionsPath) {
    const std::map<TKey, double> Instructions =
        InstructionsPath.empty() ? std::map<TKey, double>{} : ReadInstructions(InstructionsPath);
    for (auto& [Key, M] : Measures) {
        if (const auto Found = Medians.find(Key.first + "/" + Key.second); Found != Medians.end()) {
            M.MedianNs = Found->second;
        }
        if (const auto Found = Instructions.find(Key); Found != Instructions.end()) M.Instructions = Found->second;
    }
}

}  // namespace
}  // namespace kavrel::bench

int main(int argc, char** argv) {
    using namespace kavrel::bench;
    std::vector<char*> Args(argv, argv + argc);
    // Google Benchmark takes mutable C strings; these outlive the run.
    std::string Defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.1",
                              "--benchmark_report_aggregates_only=true"};
    const std::string InstructionsPath = TakeOptions(Args, Defaults);
    int Count = static_cast<int>(Args.size());
    benchmark::Initialize(&Count, Args.data());
    if (benchmark::ReportUnrecognizedArguments(Count, Args.data())) return 2;

    if (!HeapCounterSeesAllocations()) {
        std::cerr << "the heap counter does not see the process's allocations\n";
        return 1;
    }
    const std::vector<TWorkload> Workloads = MakeWorkloads();
    std::map<TKey, TMeasure> Measures;
    const TChecks Checks = CheckSymbolsAndHeap(Workloads, Measures);
    if (!Checks.HeapCounted) return 1;
    if (!Checks.PeersAgree) {
        std::cerr << "the peers do not encode the workloads alike; timings would not be comparable\n";
        return 1;
    }
    RegisterBenchmarks(Workloads, Measures);
    AddFigures(Measures, RunBenchmarks(), InstructionsPath);
    PrintTable(Workloads, Measures);
    return Checks.KavrelAgrees ? 0 : 1;
}
