/*
 * Makes one picture file per line of a source, spread over worker threads. RunBatch reads every
 * line before the first thread starts, so the workers share a vector that nobody changes, claim
 * indexes from an atomic counter and store each result in its own line's slot, which needs no
 * lock. MakeOne takes a line through encoding, drawing, writing and the optional check. After the
 * threads have joined, one flush covers the written files, and the failures are then reported in
 * line order. NameForLine trusts its pattern's form, so CheckNamePattern has to accept the pattern
 * first.
 */
#include "cli/Batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/Output.h"
#include "cli/Symbol.h"
#include "cli/TextInput.h"
#include "cli/Verify.h"

namespace kavrel::cli {

namespace {

struct TLine {
    std::string Bytes;     // at most LongestUsefulInput of them
    bool TooLong = false;  // the line went on beyond that
};

// A line longer than any symbol holds is kept only as far as needed to say so.
std::vector<TLine> ReadLines(const std::string& Source) {
    std::vector<TLine> Lines;
    TLine Current;
    bool Open = false;  // bytes since the last newline
    ReadPieces(Source, [&](std::string_view Piece) {
        for (const char C : Piece) {
            if (C == '\n') {
                // In a line that was cut short, the last kept byte is not the line's end, so a
                // '\r' there belongs to the text and stays.
                if (!Current.Bytes.empty() && Current.Bytes.back() == '\r' && !Current.TooLong)
                    Current.Bytes.pop_back();
                Lines.push_back(std::move(Current));
                // A moved-from string has no promised content, and TooLong would carry over to the
                // next line.
                Current = TLine();
                Open = false;
                continue;
            }
            Open = true;
            if (Current.Bytes.size() < LongestUsefulInput)
                Current.Bytes += C;
            else
                Current.TooLong = true;
        }
        return true;
    });
    // Open tells an unfinished last line from the end after a newline: "a\nb" gives two lines,
    // "a\n" gives one, and "a\n\n" gives two, the second empty.
    if (Open) Lines.push_back(std::move(Current));
    return Lines;
}

// A slot that no worker reached keeps these defaults, so RunBatch neither reports it nor lets it
// change the exit code.
struct TLineResult {
    TExitCode Code = ecDone;
    std::string Message;
    bool Written = false;  // the line's file is in place (a stopped batch leaves lines unmade)
};

// Runs on a worker thread, where an escaping exception would end the whole program through
// std::terminate; failures therefore come back as results.
TLineResult MakeOne(const TLine& Line, int64_t Number, const TBatchSettings& Settings) {
    if (Line.TooLong) return {ecTooLong, TooLongMessage(Settings.Level)};
    try {
        const auto Symbol = EncodeSymbol(PrepareText(Line.Bytes, Settings.Encoding), Settings.Level, false);
        if (!Symbol) return {ecTooLong, TooLongMessage(Settings.Level)};
        const auto Grid = GridOf(Symbol->Code, Settings.Margin);
        const auto Picture = RenderPicture(Grid, Settings.Render);
        const std::string Name = NameForLine(Settings.Pattern, Number);
        // One syncfs after the batch instead of an fsync per file; each file is still renamed in whole.
        WriteOutput(Name, Picture, picture::TSync::Caller);
        if (Settings.Verify) {
            const std::string Problem = VerifyProblem(PixelsOf(ReadBack(Name), Grid, Settings.Render), Symbol->Payload);
            // Written is true even though the check failed, because the file is in place and the
            // final flush must cover it.
            if (!Problem.empty()) return {ecNotVerified, "--verify: \"" + Name + "\": " + Problem, true};
        }
        return {ecDone, "", true};
    } catch (const TCliError& Error) {
        return {Error.Code(), Error.what()};
    } catch (const std::exception& Error) {
        // Out of memory, or libpng refusing: nothing of this line was written.
        return {ecFileError, Error.what()};
    }
}

// Ranks codes for RunBatch, since their numbers do not follow their weight: a batch with a bad
// line (1) and a too long one (2) exits with 1.
int Severity(TExitCode Code) {
    switch (Code) {
        case ecFileError: return 4;
        case ecNotVerified: return 3;
        case ecBadInput: return 2;
        case ecTooLong: return 1;
        default: return 0;
    }
}

// Redraws one terminal line: \r returns to its start and \x1b[K clears what a longer earlier text
// left. With 50 of 200 done after 10 s it shows 5/s and 30 s left.
void ShowProgress(size_t Done, size_t Total, double Seconds, bool Final) {
    const double Rate = Seconds > 0 ? double(Done) / Seconds : 0;
    const double Left = Rate > 0 ? double(Total - Done) / Rate : 0;
    std::fprintf(stderr, "\r%zu / %zu  %.0f/s  %.0f s left\x1b[K%s", Done, Total, Rate, Left, Final ? "\n" : "");
    std::fflush(stderr);
}

}  // namespace

void CheckNamePattern(const std::string& Pattern) {
    bool Found = false;
    for (size_t At = Pattern.find("{n"); At != std::string::npos; At = Pattern.find("{n", At + 1)) {
        const size_t Close = Pattern.find('}', At);
        // Without a closing brace the field is empty, fails both forms below and is refused.
        // {n:06} is refused too, being six characters long.
        const std::string Field = Close == std::string::npos ? "" : Pattern.substr(At, Close - At + 1);
        const bool Padded = Field.size() == 5 && Field[2] == ':' && Field[3] >= '1' && Field[3] <= '9';
        if (Field != "{n}" && !Padded)
            throw TCliError(ecBadInput, "-o holds \"" + Pattern.substr(At, 5) +
                                            "\"; the line number is written {n}, or {n:6} for six digits with zeros "
                                            "(see kavrel-cli --help)");
        Found = true;
    }
    if (!Found) throw TCliError(ecBadInput, "--batch needs -o with {n} (see kavrel-cli --help)");
}

std::string NameForLine(const std::string& Pattern, int64_t Number) {
    std::string Name;
    for (size_t i = 0; i < Pattern.size();) {
        if (Pattern.compare(i, 3, "{n}") == 0) {
            Name += std::to_string(Number);
            i += 3;
        } else if (Pattern.compare(i, 3, "{n:") == 0 && i + 4 < Pattern.size() && Pattern[i + 4] == '}') {
            std::string Digits = std::to_string(Number);
            const size_t Width = size_t(Pattern[i + 3] - '0');
            if (Digits.size() < Width) Digits.insert(0, Width - Digits.size(), '0');
            Name += Digits;
            i += 5;
        } else {
            Name += Pattern[i++];
        }
    }
    return Name;
}

TExitCode RunBatch(const TBatchSettings& Settings) {
    const std::vector<TLine> Lines = ReadLines(Settings.Source);
    std::vector<TLineResult> Results(Lines.size());
    std::atomic<size_t> Next{0}, Done{0};
    std::atomic<bool> Stop{false};
    const auto Work = [&] {
        // The atomic increment hands each index to one worker. Stop is tested before claiming, so
        // lines already claimed are still finished. Next may pass the end, by one per worker at
        // most.
        for (size_t i; !Stop && (i = Next++) < Lines.size();) {
            Results[i] = MakeOne(Lines[i], int64_t(i) + 1, Settings);
            // Every further file would meet the same full disk or closed folder.
            if (Results[i].Code == ecFileError) Stop = true;
            ++Done;
        }
    };
    const auto Start = std::chrono::steady_clock::now();
    const auto Seconds = [&Start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    {
        // A jthread joins when destroyed, so the end of this block waits for every worker; only
        // then may Results be read here.
        std::vector<std::jthread> Workers;
        // At least one worker must run, or the progress loop below would wait forever on a batch
        // that has lines.
        for (int32_t k = 0; k < std::max(Settings.Jobs, 1); ++k) Workers.emplace_back(Work);
        if (Settings.Progress)
            while (Done < Lines.size() && !Stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ShowProgress(Done, Lines.size(), Seconds(), false);
            }
    }
    if (Settings.Progress) ShowProgress(Done, Lines.size(), Seconds(), true);
    const auto Written = std::find_if(Results.begin(), Results.end(), [](const TLineResult& r) { return r.Written; });
    // syncfs needs just one file to find the file system, so the first written line serves; if
    // nothing was written there is nothing to flush.
    if (Written != Results.end()) {
        try {
            FlushFileSystemOf(NameForLine(Settings.Pattern, int64_t(Written - Results.begin()) + 1));
        } catch (const TCliError& Error) {
            std::fprintf(stderr, "kavrel-cli: %s\n", Error.what());
            return ecFileError;
        }
    }

    TExitCode Worst = ecDone;
    for (size_t i = 0; i < Results.size(); ++i) {
        if (Results[i].Code == ecDone) continue;
        if (!Results[i].Message.empty())
            std::fprintf(stderr, "kavrel-cli: line %zu: %s\n", i + 1, Results[i].Message.c_str());
        if (Severity(Results[i].Code) > Severity(Worst)) Worst = Results[i].Code;
    }
    return Worst;
}

}  // namespace kavrel::cli
