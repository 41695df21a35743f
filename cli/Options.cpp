/*
 * Turns the command line into a TOptions and refuses whatever it cannot accept with a TCliError.
 * ParseOptions walks the arguments once, finds each option in a static table and lets that rule's
 * function check and store the value, so a repeated option overwrites its earlier value. Conflicts
 * between options can only be judged once all are known, so CheckCombination runs after the loop.
 * It also judges the two colours, using the WCAG contrast computed from their luminances.
 */
#include "cli/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "cli/CliError.h"

namespace kavrel::cli {

namespace {

// Being noreturn, it lets functions such as FormatNamed end in this call without a return value.
[[noreturn]] void BadUsage(const std::string& Message) {
    throw TCliError(ecBadInput, Message + " (see kavrel-cli --help)");
}

std::string Lower(std::string Text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 0x7F are where char is signed.
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}

int32_t IntegerIn(const std::string& Option, const std::string& Value, int32_t Lowest, int32_t Highest) {
    int32_t Result = 0;
    // from_chars skips no spaces, accepts no leading '+' and ignores the locale. An empty value or
    // one too large for int32_t comes back as an error.
    const auto [End, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Result);
    // End must reach the last character, or "8px" would pass as 8. A value such as "-1" parses and
    // is then refused by the range.
    if (Error != std::errc() || End != Value.data() + Value.size() || Result < Lowest || Result > Highest)
        BadUsage(Option + " takes a whole number from " + std::to_string(Lowest) + " to " + std::to_string(Highest) +
                 ", not \"" + Value + "\"");
    return Result;
}

uint32_t Colour(const std::string& Option, const std::string& Value) {
    // One leading # is optional: "#FF8000" and "FF8000" both give 0xFF8000.
    const std::string Digits = !Value.empty() && Value[0] == '#' ? Value.substr(1) : Value;
    uint32_t Result = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Result, 16);
    // The length test keeps a short form such as "FFF" from being read as 0x000FFF. The End test
    // refuses "0xFFFF", where parsing stops at the x.
    if (Digits.size() != 6 || Error != std::errc() || End != Digits.data() + Digits.size())
        BadUsage(Option + " takes a colour as six hexadecimal digits RRGGBB, not \"" + Value + "\"");
    return Result;
}

// The format of -t's value and of a file name's extension, in any case.
std::optional<TFormat> FormatCalled(const std::string& Value) {
    // An unknown name is not an error here: a file name may have any extension, while FormatNamed
    // turns the same empty result into a usage error for -t.
    const std::string Name = Lower(Value);
    if (Name == "png") return TFormat::Png;
    if (Name == "bmp") return TFormat::Bmp;
    if (Name == "svg") return TFormat::Svg;
    if (Name == "txt") return TFormat::Txt;
    if (Name == "utf8") return TFormat::Utf8;
    return std::nullopt;
}

TFormat FormatNamed(const std::string& Value) {
    if (const auto Format = FormatCalled(Value)) return *Format;
    BadUsage("-t takes png, bmp, svg, txt or utf8, not \"" + Value + "\"");
}

TEncodingChoice EncodingNamed(const std::string& Value) {
    const std::string Name = Lower(Value);
    if (Name == "auto") return TEncodingChoice::Auto;
    if (Name == "numeric") return TEncodingChoice::Numeric;
    if (Name == "alphanumeric") return TEncodingChoice::Alphanumeric;
    if (Name == "latin1") return TEncodingChoice::Latin1;
    if (Name == "utf8-bom") return TEncodingChoice::Utf8Bom;
    if (Name == "utf8") return TEncodingChoice::Utf8;
    if (Name == "raw") return TEncodingChoice::Raw;
    BadUsage("-e takes auto, numeric, alphanumeric, latin1, utf8-bom, utf8 or raw, not \"" + Value + "\"");
}

char LevelNamed(const std::string& Value) {
    const std::string Name = Lower(Value);
    // The upper-case letter is returned because LevelOf compares with capitals; a lower-case one
    // would fall through to level L there.
    if (Name == "l" || Name == "m" || Name == "q" || Name == "h") return char(std::toupper(Name[0]));
    BadUsage("-l takes L, M, Q or H, not \"" + Value + "\"");
}

// One option and its effect. Apply both checks and stores the value, and receives an empty string
// when TakesValue is false.
struct TOptionRule {
    const char* Long;
    char Short;  // 0 when there is none
    bool TakesValue;
    std::function<void(TOptions&, const std::string&)> Apply;
};

// The table is built on the first call and lives until the program ends, so the pointers that
// RuleFor returns stay valid. Where an option has a short form, its number messages use it:
// --scale=0 is answered with "-s takes a whole number from 1 to 100".
const std::vector<TOptionRule>& Rules() {
    static const std::vector<TOptionRule> Table = {
        {"input", 'i', true, [](TOptions& o, const std::string& v) { o.InputFile = v; }},
        {"output", 'o', true, [](TOptions& o, const std::string& v) { o.OutputFile = v; }},
        {"type", 't', true, [](TOptions& o, const std::string& v) { o.Format = FormatNamed(v); }},
        {"scale", 's', true, [](TOptions& o, const std::string& v) { o.Scale = IntegerIn("-s", v, 1, 100); }},
        {"margin", 'm', true, [](TOptions& o, const std::string& v) { o.Margin = IntegerIn("-m", v, 0, 100); }},
        {"level", 'l', true, [](TOptions& o, const std::string& v) { o.Level = LevelNamed(v); }},
        {"encoding", 'e', true, [](TOptions& o, const std::string& v) { o.Encoding = EncodingNamed(v); }},
        {"foreground", 0, true, [](TOptions& o, const std::string& v) { o.Colours.Dark = Colour("--foreground", v); }},
        {"background", 0, true, [](TOptions& o, const std::string& v) { o.Colours.Light = Colour("--background", v); }},
        {"keep-newline", 0, false, [](TOptions& o, const std::string&) { o.KeepNewline = true; }},
        {"info", 0, false, [](TOptions& o, const std::string&) { o.Info = true; }},
        {"json", 0, false, [](TOptions& o, const std::string&) { o.Json = true; }},
        {"verify", 0, false, [](TOptions& o, const std::string&) { o.Verify = true; }},
        {"batch", 0, true, [](TOptions& o, const std::string& v) { o.BatchFile = v; }},
        {"jobs", 'j', true, [](TOptions& o, const std::string& v) { o.Jobs = IntegerIn("-j", v, 1, 1024); }},
        {"help", 'h', false, [](TOptions& o, const std::string&) { o.Help = true; }},
        {"version", 'V', false, [](TOptions& o, const std::string&) { o.Version = true; }},
    };
    return Table;
}

const TOptionRule* RuleFor(const std::string& Long, char Short) {
    // Callers pass either a name or a letter and leave the other empty or 0. Without the test for
    // 0, an unknown long name would match the first rule that has no short form, --foreground.
    for (const auto& Rule : Rules())
        if ((!Long.empty() && Long == Rule.Long) || (Short != 0 && Short == Rule.Short)) return &Rule;
    return nullptr;
}

void CheckCombination(const TOptions& Options) {
    // Help and version win over any conflict between options, though a bad single value has
    // already been refused by then.
    if (Options.Help || Options.Version) return;
    if (Options.Text && Options.InputFile) BadUsage("give the text either as TEXT or with -i, not both");
    if (Options.BatchFile) {
        if (Options.Text || Options.InputFile)
            BadUsage("--batch reads its texts from its file; TEXT and -i do not go with it");
        if (Options.Info || Options.Json)
            BadUsage("--info and --json describe one symbol; they do not go with --batch");
        // Looks only for the start of the field; CheckNamePattern is what tells {n} and {n:6} from
        // malformed ones.
        if (!Options.OutputFile || Options.OutputFile->find("{n") == std::string::npos)
            BadUsage("--batch needs -o with {n} (or {n:6}) where each line's number goes, e.g. -o labels/{n:6}.png");
    }
    if (Options.Json && Options.OutputFile && *Options.OutputFile == "-")
        BadUsage("--json and -o - both want standard output");
    // IntegerIn lets -j store nothing below 1, so any value other than the default 0 shows that
    // the option was given.
    if (Options.Jobs != 0 && !Options.BatchFile) BadUsage("-j sets the worker threads of --batch");
    if (!ContrastIsReadable(Options.Colours.Dark, Options.Colours.Light)) {
        // The ratio is the same with the colours swapped, so a refused pair that still reaches 3
        // must have the lighter colour in front. White on black gives 21.00:1 "the wrong way
        // round".
        const double Ratio = ContrastRatio(Options.Colours.Dark, Options.Colours.Light);
        char Shown[32];
        std::snprintf(Shown, sizeof Shown, "%.2f", Ratio);
        BadUsage(
            "readers need the foreground darker than the background by a contrast of at least 3:1; "
            "these colours give " +
            std::string(Shown) + ":1" + (Ratio >= 3 ? " the wrong way round" : ""));
    }
}

// Relative luminance of an sRGB colour (WCAG 2.x).
double Luminance(uint32_t Colour) {
    // Undoes the sRGB curve for one channel, scaled to 0..1. Only the low byte is used, so the
    // shifted colour below needs no mask of its own.
    const auto Channel = [](uint32_t Value) {
        const double c = double(Value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * Channel(Colour >> 16) + 0.7152 * Channel(Colour >> 8) + 0.0722 * Channel(Colour);
}

}  // namespace

// The order of the two colours does not matter. The result runs from 1 for equal colours to 21 for
// black and white, and the added 0.05 keeps the divisor above zero. 808080 with ffffff gives about
// 3.95.
double ContrastRatio(uint32_t Dark, uint32_t Light) {
    const double a = Luminance(Dark), b = Luminance(Light);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// 3:1 is the least contrast WCAG 2.1 asks of graphical objects (1.4.11); readers
// binarise on the luminance, so a dark module lighter than a light one reads inverted.
bool ContrastIsReadable(uint32_t Dark, uint32_t Light) {
    // Both tests are needed, as the ratio alone cannot tell dark on light from light on dark.
    return Luminance(Dark) < Luminance(Light) && ContrastRatio(Dark, Light) >= 3.0;
}

TOptions ParseOptions(const std::vector<std::string>& Arguments) {
    TOptions Options;
    bool OptionsEnded = false;
    for (size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& Argument = Arguments[i];
        const TOptionRule* Rule = nullptr;
        // Optional, so that "--output=" (an empty value) differs from "--output" (the value is the
        // next argument).
        std::optional<std::string> Attached;  // --name=value, -svalue
        std::string Shown;
        // Everything after the first "--" is TEXT, which lets a text begin with a dash, as in "--
        // -5".
        if (!OptionsEnded && Argument == "--") {
            OptionsEnded = true;
            continue;
        }
        // Must come before the single-dash branch, which would also match a long option.
        if (!OptionsEnded && Argument.rfind("--", 0) == 0) {
            const auto Equals = Argument.find('=');
            // For "--scale=12" the '=' is at 7, so the name is the 5 characters from 2 and the
            // value is "12". The first '=' splits, so a value may hold more of them.
            const std::string Name = Argument.substr(2, Equals == std::string::npos ? std::string::npos : Equals - 2);
            if (Equals != std::string::npos) Attached = Argument.substr(Equals + 1);
            Shown = "--" + Name;
            Rule = RuleFor(Name, 0);
        } else if (!OptionsEnded && Argument.size() > 1 && Argument[0] == '-') {
            Shown = Argument.substr(0, 2);
            Rule = RuleFor("", Argument[1]);
            // The rest of the argument is the value, so short flags cannot be joined: "-hV" is
            // refused because -h takes no value. "-s=12" passes on "=12", which is not a number.
            if (Argument.size() > 2) Attached = Argument.substr(2);
        } else {
            // A lone "-" also lands here and counts as TEXT, since the branch above wants more
            // than one character.
            if (Options.Text)
                BadUsage("one TEXT only; quote a text with spaces (\"" + Argument + "\" is a second one)");
            Options.Text = Argument;
            continue;
        }
        if (Rule == nullptr) BadUsage("unknown option " + Shown);
        if (Rule->TakesValue) {
            if (!Attached) {
                if (i + 1 >= Arguments.size()) BadUsage(Shown + " needs a value");
                // The next argument is taken even if it starts with a dash, so "-o -" works and
                // "-m -1" reaches the range check.
                Attached = Arguments[++i];
            }
            Rule->Apply(Options, *Attached);
        } else {
            if (Attached) BadUsage(Shown + " takes no value");
            Rule->Apply(Options, "");
        }
    }
    CheckCombination(Options);
    return Options;
}

std::optional<TFormat> FormatFromExtension(const std::string& FileName) {
    const auto Dot = FileName.rfind('.');
    const auto Slash = FileName.rfind('/');
    // A dot before the last slash belongs to a folder: "out.d/label" has no extension. A name that
    // ends in a dot yields an empty extension, which names no format.
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return std::nullopt;
    return FormatCalled(FileName.substr(Dot + 1));
}

std::string UsageText() {
    // Written by hand, so a change to the rule table, to the defaults in TOptions or to the values
    // of TExitCode has to be repeated here.
    return R"(Usage: kavrel-cli [OPTIONS] [TEXT]
Make a QR Code symbol of TEXT, of the text in a file, or of standard input.

  -i, --input FILE      read the text from FILE (- is standard input); one
                        trailing newline is dropped
      --keep-newline    keep that trailing newline
  -o, --output FILE     write the picture to FILE (- is standard output); the
                        format follows the extension unless -t names it.
                        Without -o: half blocks on a terminal, else PNG
  -t, --type FORMAT     png, bmp, svg, txt (# and space) or utf8 (half blocks)
  -s, --scale N         pixels per module for png and bmp, 1..100 (default 8)
  -m, --margin N        quiet zone in modules, 0..100 (default 4)
  -l, --level LEVEL     error correction L, M, Q or H (default L)
  -e, --encoding ENC    auto (default), numeric, alphanumeric, latin1,
                        utf8-bom, utf8, or raw (every input byte as itself)
      --foreground RRGGBB, --background RRGGBB
                        colours for png, bmp and svg (default 000000, ffffff)
      --info            print the symbol's facts to standard error; alone,
                        print only the facts
      --json            the same facts as one JSON object on standard output
      --verify          read the written picture back with ZBar and fail
                        unless it gives exactly the bytes in the symbol
      --batch FILE      one text per line of FILE (- is standard input); -o
                        must hold {n} or {n:6}, the line number, zero-padded
  -j, --jobs N          worker threads for --batch (default: one per core)
  -h, --help            show this help
  -V, --version         show the version

Exit status: 0 done, 1 bad usage or input, 2 text too long for the level,
3 a file could not be read or written, 4 --verify failed.
)";
}

}  // namespace kavrel::cli
