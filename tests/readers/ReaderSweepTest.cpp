// A seeded sweep of texts over all 40 versions, each symbol saved as our own
// BMP and read by two readers of separate lineage: zbarimg and quirc. Every
// symbol must come back byte for byte from both. A no-read is offered the
// same symbol again at another size and then turned (see Presentations); a
// wrong read is never retried.
//
// KAVREL_SWEEP_TEXTS in the environment sets the texts per version (50 when
// unset), KAVREL_SWEEP_SEED the seed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "picture/BmpWriter.h"
#include "picture/WholeFile.h"
#include "qrcode/QRCodeSymbol.h"
#include "tests/readers/ReaderTools.h"
#include "tests/readers/Samples.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kavrel::readers::TSample;
using kavrel::readers::TTextKind;
using Bytes = std::vector<uint8_t>;

constexpr int32_t QuietZone = 4;

// How a symbol is put in front of a reader. The first is what every symbol
// gets; a no-read is offered the others in turn. A reader can miss a symbol
// at one size that it reads at the next, and quirc has missed a symbol
// upright at every size that it read turned by a quarter; any reader must
// take a symbol at any size and in any of its four orientations, and
// neither changes a module.
struct TPresentation {
    int32_t Scale;  // pixels per module
    bool Turned;    // a quarter turn clockwise
};
constexpr TPresentation Presentations[] = {{4, false}, {3, false}, {4, true}};

std::string Label(const TPresentation& How) {
    return std::to_string(How.Scale) + " pixels per module" + (How.Turned ? ", turned a quarter" : "");
}

std::string Environment(const char* Name, const char* Fallback) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0' ? Value : Fallback;
}

struct TSettings {
    int32_t TextsPerVersion = std::stoi(Environment("KAVREL_SWEEP_TEXTS", "50"));
    uint32_t Seed = static_cast<uint32_t>(std::stoul(Environment("KAVREL_SWEEP_SEED", "20261220")));
};

class TFileDescriptor {
public:
    explicit TFileDescriptor(int Fd = -1) : FFd(Fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { Close(); }
    int Get() const { return FFd; }
    void Close() {
        if (FFd >= 0) ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

class TSpawnActions {
public:
    TSpawnActions() { posix_spawn_file_actions_init(&FActions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
    posix_spawn_file_actions_t* Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions;
};

struct TRun {
    int ExitCode;
    Bytes Output;
};

// Runs Argv[0] (looked up in PATH when it has no slash) and collects its
// standard output; its standard error goes to ours.
TRun RunAndCapture(const std::vector<std::string>& Argv) {
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    TFileDescriptor ReadEnd(Pipe[0]);
    TFileDescriptor WriteEnd(Pipe[1]);

    TSpawnActions Actions;
    posix_spawn_file_actions_adddup2(Actions.Get(), WriteEnd.Get(), STDOUT_FILENO);
    std::vector<char*> Args;
    for (const std::string& Arg : Argv) Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);
    pid_t Child = 0;
    const int Failed = ::posix_spawnp(&Child, Args[0], Actions.Get(), nullptr, Args.data(), environ);
    if (Failed != 0) throw std::runtime_error("cannot start " + Argv[0] + ": " + std::strerror(Failed));
    WriteEnd.Close();

    TRun Result{0, {}};
    char Buffer[65536];
    for (;;) {
        const ssize_t Got = ::read(ReadEnd.Get(), Buffer, sizeof Buffer);
        if (Got > 0) {
            Result.Output.insert(Result.Output.end(), Buffer, Buffer + Got);
        } else if (Got == 0 || errno != EINTR) {
            break;
        }
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    return Result;
}

class TScratchFolder {
public:
    explicit TScratchFolder(int32_t Version)
        : FPath(fs::temp_directory_path() /
                ("kavrel-sweep-" + std::to_string(::getpid()) + "-v" + std::to_string(Version))) {
        fs::create_directories(FPath);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    ~TScratchFolder() {
        std::error_code Ignored;
        fs::remove_all(FPath, Ignored);
    }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

// Column x of the turned grid is row N - 1 - x of the original, read left to right.
kavrel::T2DBooleanArray QuarterTurn(const kavrel::T2DBooleanArray& Grid) {
    const size_t N = Grid.size();
    kavrel::T2DBooleanArray Turned(N, std::vector<bool>(N));
    for (size_t X = 0; X < N; ++X) {
        for (size_t Y = 0; Y < N; ++Y) Turned[X][Y] = Grid[Y][N - 1 - X];
    }
    return Turned;
}

void SaveBmp(const kavrel::T2DBooleanArray& Grid, const TPresentation& How, const std::string& Path) {
    const std::vector<uint8_t> Grey =
        kavrel::readers::RenderGrey(How.Turned ? QuarterTurn(Grid) : Grid, QuietZone, How.Scale);
    std::vector<uint32_t> Pixels(Grey.size());
    for (size_t I = 0; I < Grey.size(); ++I) Pixels[I] = Grey[I] == 0 ? 0x000000u : 0xFFFFFFu;
    const int32_t Side = (static_cast<int32_t>(Grid.size()) + 2 * QuietZone) * How.Scale;
    kavrel::picture::WriteFileWhole(Path, kavrel::picture::EncodeBmp24(Side, Side, Pixels));
}

// What one reader made of one picture: nothing, or the data of each symbol
// it found, with the version it saw where it tells.
struct TReading {
    std::vector<Bytes> Symbols;
    std::vector<int32_t> Versions;
    bool Undecodable = false;
};

std::vector<Bytes> SplitLines(const Bytes& Output) {
    std::vector<Bytes> Lines(1);
    for (const uint8_t B : Output) {
        if (B == '\n') {
            Lines.emplace_back();
        } else {
            Lines.back().push_back(B);
        }
    }
    Lines.pop_back();
    return Lines;
}

// With binary output zbarimg prints each symbol's data as it is, with no
// separator at all, so its output of several files is one run of bytes. The
// batch is checked against all we expect in one go (exit code 0 says every
// file held a symbol), and only when it differs is each file read on its own.
std::vector<TReading> ReadWithZbarimg(const std::vector<std::string>& Paths, const std::vector<Bytes>& Expected) {
    const std::vector<std::string> Command = {
        kavrel::readers::ZbarimgProgram, "--raw", "-q", "--nodbus", "-Sdisable", "-Sqrcode.enable", "-Sbinary"};
    std::vector<TReading> Readings(Paths.size());
    auto Batch = Command;
    Batch.insert(Batch.end(), Paths.begin(), Paths.end());
    Bytes AllExpected;
    for (const Bytes& E : Expected) AllExpected.insert(AllExpected.end(), E.begin(), E.end());
    const TRun All = RunAndCapture(Batch);
    if (All.ExitCode == 0 && All.Output == AllExpected) {
        for (size_t I = 0; I < Paths.size(); ++I) Readings[I].Symbols.push_back(Expected[I]);
        return Readings;
    }
    for (size_t I = 0; I < Paths.size(); ++I) {
        auto One = Command;
        One.push_back(Paths[I]);
        TRun Run = RunAndCapture(One);
        // 4: no symbol found, which the caller sees as an empty reading.
        if (Run.ExitCode != 0 && Run.ExitCode != 4) {
            throw std::runtime_error("zbarimg failed with exit code " + std::to_string(Run.ExitCode) + " on " +
                                     Paths[I]);
        }
        if (!Run.Output.empty()) Readings[I].Symbols.push_back(std::move(Run.Output));
    }
    return Readings;
}

Bytes FromHex(const std::string& Hex) {
    Bytes Out;
    for (size_t I = 0; I + 1 < Hex.size(); I += 2)
        Out.push_back(static_cast<uint8_t>(std::stoi(Hex.substr(I, 2), nullptr, 16)));
    return Out;
}

std::vector<TReading> ReadWithQuirc(const std::vector<std::string>& Paths, const std::vector<Bytes>&) {
    std::vector<std::string> Command = {kavrel::readers::NodeProgram, kavrel::readers::QuircScript,
                                        kavrel::readers::QuircModules};
    Command.insert(Command.end(), Paths.begin(), Paths.end());
    const TRun Run = RunAndCapture(Command);
    const std::vector<Bytes> Lines = SplitLines(Run.Output);
    if (Run.ExitCode != 0 || Lines.size() != Paths.size()) {
        throw std::runtime_error("the quirc script failed with exit code " + std::to_string(Run.ExitCode) + " after " +
                                 std::to_string(Lines.size()) + " of " + std::to_string(Paths.size()) + " files");
    }
    std::vector<TReading> Readings(Paths.size());
    for (size_t I = 0; I < Lines.size(); ++I) {
        std::istringstream Tokens(std::string(Lines[I].begin(), Lines[I].end()));
        for (std::string Token; Tokens >> Token;) {
            const size_t Colon = Token.find(':');
            if (Colon == std::string::npos) {
                Readings[I].Undecodable = true;
                continue;
            }
            Readings[I].Versions.push_back(std::stoi(Token.substr(0, Colon)));
            Readings[I].Symbols.push_back(FromHex(Token.substr(Colon + 1)));
        }
    }
    return Readings;
}

std::string Describe(const TSample& Sample, size_t Index, uint32_t Seed) {
    return kavrel::readers::KindName(Sample.Kind) + " text #" + std::to_string(Index) + " of version " +
           std::to_string(Sample.Version) + " (seed " + std::to_string(Seed) + ", " +
           std::to_string(Sample.Text.size()) + " UTF-16 units, " + std::to_string(Sample.Expected.size()) +
           " bytes, starting " + kavrel::readers::Hex(Sample.Expected, 16) + ")";
}

TSample SweepSample(int32_t Version, size_t Index, uint32_t Seed) {
    // A seed per text, so the first texts of the full sweep are the slice.
    std::seed_seq Sequence{Seed, static_cast<uint32_t>(Version), static_cast<uint32_t>(Index)};
    std::mt19937 Rng(Sequence);
    // Kinds take turns, shifted by the version, so that every version sees
    // every kind once it has as many texts as there are kinds.
    constexpr size_t KindCount = std::size(kavrel::readers::AllKinds);
    const TTextKind Kind = kavrel::readers::AllKinds[(Index + static_cast<size_t>(Version)) % KindCount];
    return kavrel::readers::SampleLandingOn(Kind, Version, Rng);
}

std::string PicturePath(const fs::path& Folder, size_t Index, const TPresentation& How) {
    return (Folder / ("t" + std::to_string(Index) + "-" + std::to_string(How.Scale) + "px" +
                      (How.Turned ? "-turned" : "") + ".bmp"))
        .string();
}

struct TSymbolUnderTest {
    TSample Sample;
    kavrel::T2DBooleanArray Grid;
    size_t Index;
};

using TReadMany = std::vector<TReading> (*)(const std::vector<std::string>&, const std::vector<Bytes>&);

// Saves every symbol that has no reading yet in one presentation and reads
// them all with one call of the reader.
void ReadPresentation(const char* Name, TReadMany Read, const TSettings& Settings,
                      const std::vector<TSymbolUnderTest>& Symbols, const fs::path& Folder, const TPresentation& How,
                      bool Retry, std::vector<TReading>& Readings) {
    std::vector<size_t> Pending;
    for (size_t I = 0; I < Symbols.size(); ++I) {
        if (Readings[I].Symbols.empty()) Pending.push_back(I);
    }
    if (Pending.empty()) return;
    std::vector<std::string> Paths;
    std::vector<Bytes> Expected;
    for (const size_t I : Pending) {
        Paths.push_back(PicturePath(Folder, Symbols[I].Index, How));
        Expected.push_back(Symbols[I].Sample.Expected);
        if (!fs::exists(Paths.back())) SaveBmp(Symbols[I].Grid, How, Paths.back());
    }
    const std::vector<TReading> Got = Read(Paths, Expected);
    for (size_t J = 0; J < Pending.size(); ++J) {
        Readings[Pending[J]] = Got[J];
        if (Retry && !Got[J].Symbols.empty()) {
            std::cout << Name << " read "
                      << Describe(Symbols[Pending[J]].Sample, Symbols[Pending[J]].Index, Settings.Seed) << " only at "
                      << Label(How) << "\n";
        }
    }
}

// Reads every symbol with one reader, offering each no-read the next
// presentation in turn, and reports each one still missed or read wrong.
void CheckReader(const char* Name, TReadMany Read, const TSettings& Settings,
                 const std::vector<TSymbolUnderTest>& Symbols, const fs::path& Folder) {
    std::vector<TReading> Readings(Symbols.size());
    for (const TPresentation& How : Presentations) {
        ReadPresentation(Name, Read, Settings, Symbols, Folder, How, &How != &Presentations[0], Readings);
    }
    for (size_t I = 0; I < Symbols.size(); ++I) {
        const TReading& R = Readings[I];
        const std::string What = Describe(Symbols[I].Sample, Symbols[I].Index, Settings.Seed);
        const Bytes& Expected = Symbols[I].Sample.Expected;
        if (R.Symbols.empty()) {
            ADD_FAILURE() << Name << " read nothing" << (R.Undecodable ? " it could decode" : "") << " from " << What
                          << " in any presentation";
        } else if (R.Symbols.size() != 1) {
            ADD_FAILURE() << Name << " found " << R.Symbols.size() << " symbols in " << What;
        } else if (R.Symbols[0] != Expected) {
            ADD_FAILURE() << Name << " misread " << What << ": "
                          << kavrel::readers::DescribeDifference(Expected, R.Symbols[0]);
        } else if (!R.Versions.empty() && R.Versions[0] != Symbols[I].Sample.Version) {
            ADD_FAILURE() << Name << " saw version " << R.Versions[0] << " in " << What;
        }
    }
}

class ReaderSweep : public testing::TestWithParam<int32_t> {};

TEST_P(ReaderSweep, EveryTextReadsBackByteExactFromBothReaders) {
    const int32_t Version = GetParam();
    const TSettings Settings;
    const TScratchFolder Folder(Version);

    std::vector<TSymbolUnderTest> Symbols;
    for (size_t Index = 0; Index < static_cast<size_t>(Settings.TextsPerVersion); ++Index) {
        TSample Sample = SweepSample(Version, Index, Settings.Seed);
        kavrel::T2DBooleanArray Grid = kavrel::EncodeToModuleGrid(Sample.Text, Sample.Encoding);
        if (Grid.size() != static_cast<size_t>(kavrel::readers::SideOf(Version))) {
            ADD_FAILURE() << Describe(Sample, Index, Settings.Seed) << " gave a grid of side " << Grid.size();
            continue;
        }
        Symbols.push_back({std::move(Sample), std::move(Grid), Index});
    }
    ASSERT_FALSE(Symbols.empty());

    CheckReader("zbarimg", ReadWithZbarimg, Settings, Symbols, Folder.Path());
    CheckReader("quirc", ReadWithQuirc, Settings, Symbols, Folder.Path());
}

INSTANTIATE_TEST_SUITE_P(AllVersions, ReaderSweep, testing::Range(1, 41),
                         [](const testing::TestParamInfo<int32_t>& Info) { return "v" + std::to_string(Info.param); });

}  // namespace
