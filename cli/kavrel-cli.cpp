// kavrel-cli: the window's QR Code encoder for scripts, terminals and batches.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cli/Batch.h"
#include "cli/CliError.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Render.h"
#include "cli/Symbol.h"
#include "cli/TextInput.h"
#include "cli/Verify.h"

namespace kavrel::cli {

namespace {

bool WantsPicture(const TOptions& Options) { return Options.OutputFile || !(Options.Info || Options.Json); }

bool ToStandardOutput(const TOptions& Options) { return !Options.OutputFile || *Options.OutputFile == "-"; }

// The extension names the format unless -t does; standard output gets half
// blocks on a terminal and PNG anywhere else.
TRenderSettings RenderSettingsFor(const TOptions& Options) {
    TRenderSettings Settings;
    Settings.Scale = Options.Scale;
    Settings.Colours = Options.Colours;
    const bool Terminal = ::isatty(STDOUT_FILENO) == 1;
    if (Options.Format) {
        Settings.Format = *Options.Format;
    } else if (ToStandardOutput(Options)) {
        Settings.Format = Terminal ? TFormat::Utf8 : TFormat::Png;
    } else if (const auto Named = FormatFromExtension(*Options.OutputFile)) {
        Settings.Format = *Named;
    } else {
        throw TCliError(ecBadInput, "cannot tell the format of \"" + *Options.OutputFile +
                                        "\" from its extension; name it with -t png, bmp, svg, txt or utf8");
    }
    // On a terminal the half blocks are drawn black on white whatever the theme;
    // NO_COLOR (no-color.org) asks for plain text.
    const char* NoColour = std::getenv("NO_COLOR");
    Settings.TerminalColours = Settings.Format == TFormat::Utf8 && ToStandardOutput(Options) && Terminal &&
                               (NoColour == nullptr || *NoColour == '\0');
    return Settings;
}

std::string TextBytes(const TOptions& Options) {
    if (Options.Text) return *Options.Text;
    const std::string Source = Options.InputFile.value_or("-");
    bool TooLong = false;
    std::string Bytes = ReadLimited(Source, LongestUsefulInput, TooLong);
    if (TooLong) throw TCliError(ecTooLong, TooLongMessage(Options.Level));
    // A raw file is carried byte for byte, its last newline too.
    if (!Options.KeepNewline && Options.Encoding != TEncodingChoice::Raw) Bytes = WithoutTrailingNewline(Bytes);
    return Bytes;
}

TExitCode MakeOneSymbol(const TOptions& Options) {
    const TRenderSettings Settings = RenderSettingsFor(Options);
    const auto Symbol =
        EncodeSymbol(PrepareText(TextBytes(Options), Options.Encoding), Options.Level, Options.Info || Options.Json);
    if (!Symbol) throw TCliError(ecTooLong, TooLongMessage(Options.Level));
    if (Options.Info) std::fputs(FactsAsLines(Symbol->Facts).c_str(), stderr);
    if (Options.Json) WriteStandardOutput(FactsAsJson(Symbol->Facts));
    if (!WantsPicture(Options)) return ecDone;

    const auto Grid = GridOf(Symbol->Code, Options.Margin);
    const auto Picture = RenderPicture(Grid, Settings);
    const std::string Target = Options.OutputFile.value_or("-");
    WriteOutput(Target, Picture);
    if (Options.Verify) {
        const auto Written = Target == "-" ? Picture : ReadBack(Target);
        const std::string Problem = VerifyProblem(PixelsOf(Written, Grid, Settings), Symbol->Payload);
        if (!Problem.empty()) throw TCliError(ecNotVerified, "--verify: " + Problem);
    }
    return ecDone;
}

TExitCode MakeBatch(const TOptions& Options) {
    CheckNamePattern(*Options.OutputFile);
    TBatchSettings Settings;
    Settings.Source = *Options.BatchFile;
    Settings.Pattern = *Options.OutputFile;
    Settings.Level = Options.Level;
    Settings.Encoding = Options.Encoding;
    Settings.Margin = Options.Margin;
    Settings.Render = RenderSettingsFor(Options);
    Settings.Verify = Options.Verify;
    Settings.Jobs = Options.Jobs != 0 ? Options.Jobs : int32_t(std::max(1u, std::thread::hardware_concurrency()));
    Settings.Progress = ::isatty(STDERR_FILENO) == 1;
    return RunBatch(Settings);
}

TExitCode Run(const std::vector<std::string>& Arguments) {
    const TOptions Options = ParseOptions(Arguments);
    if (Options.Help) {
        WriteStandardOutput(UsageText());
        return ecDone;
    }
    if (Options.Version) {
        WriteStandardOutput("kavrel-cli " KAVREL_VERSION "\n");
        return ecDone;
    }
    if (Options.Verify && !CanVerify())
        throw TCliError(ecBadInput, "--verify needs ZBar, and this kavrel-cli was built without it");
    // Before anything is written: a picture that was asked to be checked and
    // cannot be is not left behind as if it had been.
    if (Options.Verify)
        if (const std::string Reason = WhyCannotVerify(); !Reason.empty())
            throw TCliError(ecNotVerified, "cannot verify: " + Reason);
    return Options.BatchFile ? MakeBatch(Options) : MakeOneSymbol(Options);
}

}  // namespace

}  // namespace kavrel::cli

int main(int argc, char** argv) {
    // A closed pipe shows up as EPIPE from write, which ends the program quietly with 3.
    std::signal(SIGPIPE, SIG_IGN);
    using namespace kavrel::cli;
    TExitCode Code = ecDone;
    try {
        Code = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const TCliError& Error) {
        if (*Error.what() != '\0') std::fprintf(stderr, "kavrel-cli: %s\n", Error.what());
        Code = Error.Code();
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "kavrel-cli: %s\n", Error.what());
        Code = ecFileError;
    }
    return Code;
}
