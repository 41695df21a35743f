// kavrel-cli from the outside: what it writes, what it says, and its exit
// codes, for good input, bad input and failing files and pipes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "qrcode/Encoder.h"
#include "qrcode/ModeTables.h"
#include "qrcode/QRCodeSymbol.h"
#include "qrcode/Version.h"
#include "tests/cli/CliSupport.h"

namespace {

using namespace kavrel;
using namespace kavrel::clitest;

using TCli = TCliFolder;

// The txt picture as rows of "#" and " ", read from the facade as the window reads it.
std::string FacadeRows(const std::u16string& Text, TContentEncoding Encoding) {
    TQRCodeSymbol Symbol;
    Symbol.SetText(Text);
    Symbol.SetContentEncoding(Encoding);
    // The program is run without -m in the comparison, so this 4 has to equal its default margin;
    // otherwise the rows would differ even with equal modules.
    Symbol.SetQuietZoneSize(4);
    std::string Rows;
    for (int32_t Row = 0; Row < Symbol.RowCount(); ++Row) {
        for (int32_t Column = 0; Column < Symbol.ColumnCount(); ++Column)
            Rows += Symbol.IsDark(Row, Column) ? '#' : ' ';
        // The last row ends with a newline too, as the comparison is byte for byte.
        Rows += '\n';
    }
    return Rows;
}

TEST_F(TCli, LevelLGivesTheWindowsModulesForTheSameTextAndEncoding) {
    // Utf8 goes to the program and Utf16 to the facade, so both must spell the same text. Option
    // and Encoding likewise name one encoding in two ways.
    struct TCase {
        std::string Utf8;
        std::u16string Utf16;
        const char* Option;
        TContentEncoding Encoding;
    };
    const TCase Cases[] = {
        {"0123456789", u"0123456789", "auto", ceAuto},
        {"HELLO WORLD $%*+-./:", u"HELLO WORLD $%*+-./:", "auto", ceAuto},
        {"https://example.com/?q=caf\xC3\xA9", u"https://example.com/?q=caf\u00E9", "auto", ceAuto},
        {"\xE2\x82\xAC 100 \xF0\x9F\x98\x80", u"\u20AC 100 \U0001F600", "auto", ceAuto},
        {"12345", u"12345", "alphanumeric", ceAlphanumeric},
        {"caf\xC3\xA9", u"caf\u00E9", "latin1", ceISO88591},
        {"caf\xC3\xA9", u"caf\u00E9", "utf8-bom", ceUTF8BOM},
        {"caf\xC3\xA9", u"caf\u00E9", "utf8", ceUTF8},
        {std::string(2953, 'a'), std::u16string(2953, u'a'), "auto", ceAuto},  // version 40
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.Option) + ": " + c.Utf8.substr(0, 40));
        // The text travels through a file because it contains $ and *, which bash would otherwise
        // expand.
        WriteFile(FFolder / "text", c.Utf8);
        const TRun Run = Shell(std::string("$K -i text -t txt -e ") + c.Option);
        ASSERT_EQ(Run.Code, 0) << Run.Err;
        EXPECT_EQ(Run.Out, FacadeRows(c.Utf16, c.Encoding));
    }
}

std::string JsonString(const std::string& Json, const std::string& Key) {
    std::smatch Match;
    // Takes quoted and bare values alike: "mode":"byte" gives byte and "version":2 gives 2. The
    // value ends at the first comma, quote or closing brace, so this does not suit strings
    // containing those. A missing key gives "?", which std::stoi would reject by throwing.
    return std::regex_search(Json, Match, std::regex("\"" + Key + "\":\"?([^,\"}]*)")) ? Match[1].str() : "?";
}

TEST_F(TCli, InfoAndJsonStateWhatTheEncoderChose) {
    struct TCase {
        std::string Text;
        char Level;
        const char* Mode;
        // Counts the data alone; the mode indicator and the character count are added below, since
        // the count's width depends on the version.
        int64_t DataBits;
    };
    // Data bits by hand: numeric 10 per 3 digits (+4 or 7), alphanumeric 11 per pair (+6), bytes 8 each.
    const TCase Cases[] = {
        {"0123456789", 'L', "numeric", 34},
        {"0123456789", 'H', "numeric", 34},
        {"AC-42", 'M', "alphanumeric", 28},
        {"hello", 'Q', "byte", 40},
        {std::string(300, '7'), 'H', "numeric", 1000},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(1, c.Level) + " " + c.Text.substr(0, 20));
        // The text stands in single quotes, so a new case must not contain an apostrophe.
        const TRun Json = Shell("$K --json -l " + std::string(1, c.Level) + " '" + c.Text + "'");
        const TRun Info = Shell("$K --info -l " + std::string(1, c.Level) + " '" + c.Text + "'");
        ASSERT_EQ(Json.Code, 0) << Json.Err;
        ASSERT_EQ(Info.Code, 0) << Info.Err;
        EXPECT_EQ(Info.Out, "") << "with --info and no -o only the facts are printed";

        TErrorCorrectionLevel Level;
        // Same format codes as in the version table tests: L 1, M 0, Q 3, H 2.
        Level.SetFormatCode(c.Level == 'L' ? 1 : c.Level == 'M' ? 0 : c.Level == 'Q' ? 3 : 2);
        TQRCode Code;
        // The library encodes the same text in this process, which gives the version, mask and
        // penalty the program should report. Widening char by char is right only for ASCII, which
        // all the cases are.
        TEncoder().EncodeContent(std::u16string(c.Text.begin(), c.Text.end()), ceAuto, Level, Code);
        ASSERT_NE(Code.Matrix(), nullptr);
        const auto Version = TVersion::ForNumber(Code.VersionNumber());
        // Bits left for data once error correction is taken off. Version 1 at Q: 8 * (26 - 13) =
        // 104.
        const int32_t Capacity = 8 * (Version->CodewordCount() - Version->LevelBlocks(Level).ECTotal());
        // The mode is told by the first letter of its name: n, a, and anything else as byte.
        const int32_t CountBits = CountIndicatorLength(c.Mode[0] == 'n'   ? dmNumeric
                                                       : c.Mode[0] == 'a' ? dmAlphanumeric
                                                                          : dmByte,
                                                       Code.VersionNumber());
        // data_bits includes the 4-bit mode indicator and the character count. "hello" in version
        // 1 has an 8-bit count: 4 + 8 + 40 = 52.
        const std::vector<std::pair<std::string, std::string>> Expected = {
            {"mode", c.Mode},
            {"level", std::string(1, c.Level)},
            {"version", std::to_string(Code.VersionNumber())},
            {"side", std::to_string(Code.Matrix()->Width())},
            {"mask", std::to_string(Code.MaskIndex())},
            {"penalty", std::to_string(TEncoder::TotalPenalty(*Code.Matrix()))},
            {"data_bits", std::to_string(4 + CountBits + c.DataBits)},
            {"capacity_bits", std::to_string(Capacity)},
        };
        for (const auto& [Key, Value] : Expected) {
            EXPECT_EQ(JsonString(Json.Out, Key), Value) << Key;
            // The facts of --info go to standard error. The newline in the searched text keeps
            // "version: 1" from matching "version: 11".
            EXPECT_NE(Info.Err.find(Key + ": " + Value + "\n"), std::string::npos) << Key << " in\n" << Info.Err;
        }
        // One more character than more_fit says must move to the next version (or fail at 40).
        const int More = std::stoi(JsonString(Json.Out, "more_fit"));
        // The filler must stay in the case's own mode: a small letter added to digits would switch
        // the symbol to bytes and make more_fit meaningless.
        const std::string Filler = c.Mode[0] == 'b' ? "h" : c.Mode[0] == 'a' ? "A" : "7";
        std::string Longer = c.Text;
        for (int i = 0; i < More; ++i) Longer += Filler;
        // "hello" at Q shows both sides of the edge: 104 bits less 12 of header hold 11 bytes, so
        // 6 more fit with none to spare, and the twelfth byte needs version 2.
        const TRun Same = Shell("$K --json -l " + std::string(1, c.Level) + " '" + Longer + "'");
        const TRun Next = Shell("$K --json -l " + std::string(1, c.Level) + " '" + Longer + Filler + "'");
        EXPECT_EQ(JsonString(Same.Out, "version"), std::to_string(Code.VersionNumber()));
        EXPECT_EQ(JsonString(Same.Out, "more_fit"), "0");
        // Expecting the next version assumes that no case starts at version 40, where there is
        // none to move to.
        EXPECT_EQ(JsonString(Next.Out, "version"), std::to_string(Code.VersionNumber() + 1));
    }
}

TEST_F(TCli, TheLargestTextOfEachModeFitsEachLevelAndOneMoreExits2) {
    struct TCase {
        char Level;
        int Digits, Alphanumerics, Bytes;  // ISO/IEC 18004 Table 7, version 40
    };
    const TCase Cases[] = {
        {'L', 7089, 4296, 2953}, {'M', 5596, 3391, 2331}, {'Q', 3993, 2420, 1663}, {'H', 3057, 1852, 1273}};
    for (const auto& c : Cases) {
        const std::string L(1, c.Level);
        // The fill character selects the mode: 9 is numeric, Z is alphanumeric but no digit, and z
        // is neither, which leaves bytes.
        for (const auto& [Fill, Most] :
             {std::pair{'9', c.Digits}, std::pair{'Z', c.Alphanumerics}, std::pair{'z', c.Bytes}}) {
            SCOPED_TRACE(L + " " + std::string(1, Fill) + " x " + std::to_string(Most));
            WriteFile(FFolder / "fits", std::string(size_t(Most), Fill));
            WriteFile(FFolder / "over", std::string(size_t(Most) + 1, Fill));
            const TRun Fits = Shell("$K -l " + L + " -i fits --json");
            EXPECT_EQ(Fits.Code, 0) << Fits.Err;
            EXPECT_EQ(JsonString(Fits.Out, "version"), "40");
            const TRun Over = Shell("$K -l " + L + " -i over -o over.png");
            EXPECT_EQ(Over.Code, 2);
            // The message names all three limits whichever mode overflowed, so one expected text
            // serves every fill. The figure for UTF-8 is the byte limit less the mark, 2953 - 3 =
            // 2950 at L.
            EXPECT_EQ(Over.Err, "kavrel-cli: the text is too long for a QR Code symbol at level " + L +
                                    ": one symbol holds at most " + std::to_string(c.Digits) + " digits, or " +
                                    std::to_string(c.Alphanumerics) +
                                    " characters from 0-9, A-Z, space and $ % * + - . / :, or " +
                                    std::to_string(c.Bytes) + " bytes of other text (" + std::to_string(c.Bytes - 3) +
                                    " bytes of UTF-8 beyond Latin-1, which carries a 3-byte mark first)\n");
            EXPECT_FALSE(fs::exists(FFolder / "over.png"));
        }
        // Beyond Latin-1 the mark takes 3 bytes: "é€" repeated is UTF-8 with the mark.
        std::string Euro;
        while (Euro.size() + 3 <= size_t(c.Bytes - 3)) Euro += "\xE2\x82\xAC";
        // At L, 983 euro signs take 2949 of the 2950 bytes, the most that whole 3-byte characters
        // can fill.
        WriteFile(FFolder / "euro", Euro);
        EXPECT_EQ(Shell("$K -l " + L + " -i euro -t txt").Code, 0);
        // Pads with single bytes to exactly one past the limit. At L that is 2950 - 2949 + 1 = 2
        // letters, giving 2951 bytes and 2954 with the mark.
        WriteFile(FFolder / "euro", Euro + std::string(size_t(c.Bytes - 3) - Euro.size() + 1, 'a'));
        EXPECT_EQ(Shell("$K -l " + L + " -i euro -t txt").Code, 2);
    }
}

TEST_F(TCli, EveryExitCodeWithItsOneLineMessage) {
    // C3 opens a two-byte sequence that "(" cannot continue. Messages count bytes from 1, so the
    // fault is reported at byte 3.
    WriteFile(FFolder / "bad-utf8", "ab\xC3(");
    WriteFile(FFolder / "old.png", "old");
    struct TCase {
        const char* Command;
        // In these cases 1 means wrong options or input, 2 a text too long, 3 a failed read or
        // write, and 4 a verification that failed or could not be done.
        int Code;
        // The dot does not match a newline, so ".*\n" also proves that the message is a single
        // line. An empty pattern demands silence.
        const char* Message;  // a regular expression for the whole of standard error
    };
    // The commands share one folder and some leave files that are checked after the loop. The ZBar
    // cases cover a missing module, a file that is not a library (old.png), and a library that
    // loads but lacks the function. The first of them omits --verify and so must succeed.
    const TCase Cases[] = {
        {"$K --help", 0, ""},
        {"$K -V", 0, ""},
        {"$K hello -o a.png", 0, ""},
        {"$K --bogus x", 1, "kavrel-cli: unknown option --bogus \\(see kavrel-cli --help\\)\n"},
        {"$K -s 0 x", 1, "kavrel-cli: -s takes a whole number from 1 to 100, not \"0\".*\n"},
        {"$K -s 101 x", 1, "kavrel-cli: -s takes a whole number from 1 to 100, not \"101\".*\n"},
        {"$K -m -1 x", 1, "kavrel-cli: -m takes a whole number from 0 to 100.*\n"},
        {"$K -l X x", 1, "kavrel-cli: -l takes L, M, Q or H, not \"X\".*\n"},
        {"$K -e numeric 12a4", 1,
         "kavrel-cli: --encoding numeric carries only the digits 0-9; the text has another character at byte 3\n"},
        {"$K -i bad-utf8 -o a.png", 1,
         "kavrel-cli: the text is not valid UTF-8 at byte 3 \\(--encoding raw carries bytes as they are\\)\n"},
        {"$K --batch bad-utf8 -o 'x.png'", 1, "kavrel-cli: --batch needs -o with \\{n\\}.*\n"},
        {"$K --batch bad-utf8 -o 'x{n:}.png'", 1, "kavrel-cli: -o holds .*\n"},
        {"$K --foreground ffffff --background 000000 x", 1,
         "kavrel-cli: readers need the foreground darker .* the wrong way round.*\n"},
        {"$K --foreground 777777 --background 888888 x", 1,
         "kavrel-cli: readers need the foreground darker .*1\\.[0-9]+:1.*\n"},
        {"$K -o a.jpg x", 1, "kavrel-cli: cannot tell the format of \"a.jpg\" from its extension.*\n"},
        {"$K a b", 1, "kavrel-cli: one TEXT only.*\n"},
        {"$K -s", 1, "kavrel-cli: -s needs a value.*\n"},
        {"head -c 8000 /dev/zero | tr '\\0' 7 | $K -o a.png", 2,
         "kavrel-cli: the text is too long .* at level L: .*\n"},
        {"$K -i missing", 3, "kavrel-cli: cannot read \"missing\": No such file or directory\n"},
        {"$K x -o no/such/folder.png", 3,
         "kavrel-cli: Unable to create file \"no/such/folder.png\": No such file or directory\n"},
        {"$K x >&-", 3, "kavrel-cli: cannot write to standard output: Bad file descriptor\n"},
        {"$K 'HELLO WORLD 12345 HELLO' -s 1 -m 0 -o tiny.png --verify", 4,
         "kavrel-cli: --verify: ZBar found no QR Code symbol in the written picture\n"},
        // ZBar is loaded only for --verify; when it cannot be, nothing is written.
        {"KAVREL_ZBAR_MODULE=$PWD/none.so $K x -o unread.png", 0, ""},
        {"KAVREL_ZBAR_MODULE=$PWD/none.so $K x -o unchecked.png --verify", 4,
         "kavrel-cli: cannot verify: ZBar could not be loaded: .*/none\\.so: cannot open shared object file: No such "
         "file or directory\n"},
        {"KAVREL_ZBAR_MODULE=$PWD/old.png $K --batch bad-utf8 -o 'unchecked{n}.png' --verify", 4,
         "kavrel-cli: cannot verify: ZBar could not be loaded: .*/old\\.png: .*\n"},
        {"KAVREL_ZBAR_MODULE=libz.so.1 $K x -o unchecked.png --verify", 4,
         "kavrel-cli: cannot verify: libz\\.so\\.1 has no kavrel_zbar_decode_qr_v1\n"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Command);
        const TRun Run = Shell(c.Command);
        EXPECT_EQ(Run.Code, c.Code);
        EXPECT_TRUE(std::regex_match(Run.Err, std::regex(c.Message))) << Run.Err;
    }
    // This file was offered as a ZBar module and must come through unchanged.
    EXPECT_EQ(ReadFile(FFolder / "old.png"), "old");
    EXPECT_TRUE(fs::exists(FFolder / "unread.png"));
    // A missing ZBar has to be noticed before the picture is written, in a single run and in a
    // batch alike.
    EXPECT_FALSE(fs::exists(FFolder / "unchecked.png"));
    EXPECT_FALSE(fs::exists(FFolder / "unchecked1.png"));
    const TRun Help = Shell("$K --help");
    // Searching backwards from position 0 can match there alone, so this tests the beginning of
    // the text.
    EXPECT_EQ(Help.Out.rfind("Usage: kavrel-cli [OPTIONS] [TEXT]\n", 0), 0u);
    EXPECT_TRUE(std::regex_match(Shell("$K --version").Out, std::regex("kavrel-cli [0-9.]+\n")));
}

TEST_F(TCli, AFolderTheUserMayNotWriteAndAReadOnlyFileAreRefusedWithTheSystemsReason) {
    fs::create_directories(FFolder / "closed");
    ::chmod((FFolder / "closed").c_str(), 0555);
    // The test folder itself is opened to everyone below, so the refusal of kept.png has to come
    // from the file's own mode. Replacing it by renaming a temporary over it would be permitted by
    // the folder, and must not happen.
    WriteFile(FFolder / "kept.png", "old");
    ::chmod((FFolder / "kept.png").c_str(), 0444);
    ::chmod(FFolder.c_str(), 0777);
    // Root writes anywhere, so the user is "nobody" when the test runs as root.
    const std::string As = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    // A trial run of true shows whether setpriv can change the user. Going on as root would make
    // both writes succeed and the test fail for no fault of the program.
    if (!As.empty() && Shell(As + "true").Code != 0) GTEST_SKIP() << "running as root and setpriv cannot become nobody";
    const TRun Folder = Shell(As + "$K hello -o closed/a.png");
    EXPECT_EQ(Folder.Code, 3);
    EXPECT_EQ(Folder.Err, "kavrel-cli: Unable to create file \"closed/a.png\": Permission denied\n");
    // FilesIn also counts hidden names starting with ".kavrel-", so a temporary left behind would
    // show up here.
    EXPECT_EQ(FilesIn(FFolder / "closed"), 0u);
    const TRun File = Shell(As + "$K hello -o kept.png");
    EXPECT_EQ(File.Code, 3);
    EXPECT_EQ(File.Err, "kavrel-cli: Unable to create file \"kept.png\": Permission denied\n");
    EXPECT_EQ(ReadFile(FFolder / "kept.png"), "old");
}

TEST_F(TCli, AFullDiskLeavesTheOldFileWholeAndNoPartialFile) {
    WriteFile(FFolder / "label.bmp", "old picture");
    // A 64 kB file-size limit stands for a full disk: a 2,900-pixel BMP fails half-way.
    // SIGXFSZ is ignored so the write fails with EFBIG instead of killing the program.
    const TRun Run = Shell("trap '' XFSZ; ulimit -f 64; $K hello -s 100 -o label.bmp");
    EXPECT_EQ(Run.Code, 3);
    EXPECT_EQ(Run.Err, "kavrel-cli: Unable to create file \"label.bmp\": File too large\n");
    EXPECT_EQ(ReadFile(FFolder / "label.bmp"), "old picture");
    // The one file is label.bmp; Shell has already removed its own output files.
    EXPECT_EQ(FilesIn(FFolder), 1u) << "the temporary is removed";
}

TEST_F(TCli, StandardOutputClosedEarlyEndsQuietlyWith3) {
    // 25 MB of BMP into a reader that takes one byte and leaves.
    const TRun Run = Shell("$K hello -s 100 -t bmp | head -c 1 >/dev/null; echo ${PIPESTATUS[0]}");
    // The number printed is the program's own status, not that of head. Death by SIGPIPE would
    // show as 141, so 3 means that the program met the failed write and exited by itself.
    EXPECT_EQ(Run.Out, "3\n");
    // Other failed writes with code 3 explain themselves; a reader that has left gets no message.
    EXPECT_EQ(Run.Err, "");
}

TEST_F(TCli, AHugeStandardInputIsRefusedWithoutBeingReadToTheEnd) {
    // head is killed by SIGPIPE (141) only when the program stopped reading early.
    const TRun Run = Shell("head -c 1000000000 /dev/zero | $K -o big.png; echo \"${PIPESTATUS[*]}\"");
    // 141 is 128 plus signal 13. Had the program taken in the whole gigabyte, head would have
    // finished with 0.
    EXPECT_EQ(Run.Out, "141 2\n");
    EXPECT_NE(Run.Err.find("kavrel-cli: the text is too long"), std::string::npos) << Run.Err;
    EXPECT_FALSE(fs::exists(FFolder / "big.png"));
}

TEST_F(TCli, InputNewlinesAndStandardStreams) {
    struct TCase {
        const char* Command;
        const char* SameAs;  // the same symbol as this TEXT
    };
    // One line ending, LF or CRLF, is dropped from the end of the input, and no more than one:
    // "abc\n\n" keeps its first newline. With --keep-newline nothing is dropped.
    const TCase Cases[] = {
        {"printf 'abc\\n' | $K -t txt", "abc"},         {"printf 'abc\\r\\n' | $K -t txt", "abc"},
        {"printf 'abc\\n\\n' | $K -t txt", "abc\n"},    {"printf 'abc\\n' | $K -t txt --keep-newline", "abc\n"},
        {"printf 'abc\\n' > f; $K -i f -t txt", "abc"}, {"printf 'abc\\n' | $K -i - -o - -t txt", "abc"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Command);
        // The reference text goes through a file with --keep-newline, so its final newline, where
        // it has one, is encoded and not stripped.
        WriteFile(FFolder / "expected", c.SameAs);
        EXPECT_EQ(Shell(c.Command).Out, Shell("$K -t txt -i expected --keep-newline").Out);
    }
    // Not a terminal and no -o: PNG on standard output.
    EXPECT_EQ(Shell("$K abc").Out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Shell sends standard output to a file, so the program does not see a terminal, and "-o -"
    // must give the same PNG as no -o.
    EXPECT_EQ(Shell("$K abc -o -").Out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Shell("$K abc -o - -t bmp").Out.substr(0, 2), "BM");
    EXPECT_EQ(Shell("$K abc -o - -t svg").Out.substr(0, 5), "<?xml");
}

TEST_F(TCli, VerifyPassesForEveryPictureFormatThatScans) {
    for (const char* Name : {"a.png", "a.bmp", "a.svg", "a.txt", "a.utf8"}) {
        SCOPED_TRACE(Name);
        // The format follows from the extension. The euro sign forces UTF-8 with the mark, so
        // verification has to cope with bytes that are not in the typed text.
        const TRun Run = Shell(std::string("$K 'caf\xC3\xA9 \xE2\x82\xAC' -l Q -s 4 --verify -o ") + Name);
        EXPECT_EQ(Run.Code, 0) << Run.Err;
    }
    EXPECT_EQ(Shell("$K --verify -o - 'x' -t png | head -c 4").Out, "\x89PNG");
    // The bytes 00 and FF test that a NUL does not end the data and that raw input is not held to
    // UTF-8.
    EXPECT_EQ(Shell("printf '\\0\\1\\377\\n' > bin; $K -e raw -i bin --verify -o bin.png").Code, 0);
}

TEST_F(TCli, ABatchOf100000LinesWritesEveryLineThatFitsAndNamesTheOthers) {
    // Lines 7, 5007, ... are too long; the rest go to 1-pixel PNGs, the cheapest picture.
    // The sanitizer build, ten times slower, sets KAVREL_CLI_BATCH_LINES to a tenth.
    const char* Setting = std::getenv("KAVREL_CLI_BATCH_LINES");
    const size_t Count = Setting != nullptr ? std::stoul(Setting) : 100000;
    std::string Lines;
    std::vector<size_t> TooLong;
    for (size_t n = 1; n <= Count; ++n) {
        // Line numbers start at 1, so 100000 lines contain 20 long ones: 7, 5007 and so on to
        // 95007.
        if (n % 5000 == 7) {
            // 3000 bytes exceed the 2953 that version 40 holds at level L.
            Lines += std::string(3000, 'x') + (n % 2 ? "\r\n" : "\n");
            TooLong.push_back(n);
        } else {
            // Every third line number gets CRLF, which mixes both line endings in one file.
            Lines += "https://example.com/label/" + std::to_string(n) + (n % 3 == 0 ? "\r\n" : "\n");
        }
    }
    WriteFile(FFolder / "lines", Lines);
    fs::create_directories(FFolder / "out");
    const TRun Run = Shell("$K --batch lines -o 'out/{n:6}.png' -s 1 -m 0");
    EXPECT_EQ(Run.Code, 2);
    std::string Expected;
    for (const size_t n : TooLong)
        Expected +=
            "kavrel-cli: line " + std::to_string(n) +
            ": the text is too long for a QR Code symbol at level L: "
            "one symbol holds at most 7089 digits, or 4296 characters from 0-9, A-Z, space and $ % * + - . / :, "
            "or 2953 bytes of other text (2950 bytes of UTF-8 beyond Latin-1, which carries a 3-byte mark first)\n";
    EXPECT_EQ(Run.Err, Expected) << "numbered in order, no progress line when standard error is not a terminal";
    // With the full count 100000 - 20 = 99980 files are due; a forgotten temporary would raise the
    // number.
    EXPECT_EQ(FilesIn(FFolder / "out"), Count - TooLong.size());
    EXPECT_FALSE(fs::exists(FFolder / "out/000007.png"));
    // A line's file holds that line's symbol, CRLF or not.
    for (const int n : {1, 3, int(Count) - 1, int(Count)}) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "out/%06d.png", n);
        WriteFile(FFolder / "one", "https://example.com/label/" + std::to_string(n));
        EXPECT_EQ(ReadFile(FFolder / Name), Shell("$K -i one -s 1 -m 0 -t png").Out) << Name;
    }
}

TEST_F(TCli, BatchNamesLinesAndGoesOnPastBadOnes) {
    WriteFile(FFolder / "lines", "one\r\ntwo\n\xFF\nfour");
    const TRun Run = Shell("$K --batch lines -o 'l{n}-{n:3}.txt' -j 2");
    // One bad line decides the exit code although the other three are written.
    EXPECT_EQ(Run.Code, 1);
    EXPECT_EQ(Run.Err,
              "kavrel-cli: line 3: the text is not valid UTF-8 at byte 1 (--encoding raw carries bytes as they are)\n");
    EXPECT_EQ(ReadFile(FFolder / "l1-001.txt"), Shell("$K one -t txt").Out);
    EXPECT_EQ(ReadFile(FFolder / "l2-002.txt"), Shell("$K two -t txt").Out);
    EXPECT_EQ(ReadFile(FFolder / "l4-004.txt"), Shell("$K four -t txt").Out);
    EXPECT_FALSE(fs::exists(FFolder / "l3-003.txt"));
    // A folder that does not exist stops the batch at once with 3.
    const TRun Missing = Shell("printf 'a\\nb\\n' | $K --batch - -o 'none/{n}.png' -j 1");
    EXPECT_EQ(Missing.Code, 3);
    EXPECT_EQ(Missing.Err, "kavrel-cli: line 1: Unable to create file \"none/1.png\": No such file or directory\n");
}

TEST_F(TCli, OnATerminalTheSymbolIsDrawnInHalfBlocksAndABatchShowsItsProgress) {
    // script(1) gives the program a terminal for its standard output and error.
    if (Shell("command -v script").Code != 0) GTEST_SKIP() << "script (util-linux) is missing";
    const TRun Symbol = Shell("script -qec \"$K HI\" /dev/null");
    // The symbol must open with black on bright white, because a dark colour scheme would
    // otherwise show it inverted.
    EXPECT_EQ(Symbol.Out.rfind("\x1b[30;107m", 0), 0u) << "black on white whatever the terminal's colours";
    EXPECT_NE(Symbol.Out.find("\u2588"), std::string::npos);
    // The setting reaches the program through script's environment. No escape character may remain
    // anywhere, not just at the start.
    EXPECT_EQ(Shell("NO_COLOR=1 script -qec \"$K HI\" /dev/null").Out.find('\x1b'), std::string::npos);
    WriteFile(FFolder / "two", "a\nb\n");
    const TRun Batch = Shell("script -qec \"$K --batch two -o 't{n}.txt'\" /dev/null");
    // The progress line is looked for in Out because script passes on everything written to its
    // terminal, standard error included. The carriage return redraws the line in place, so earlier
    // states may come before the final "2 / 2".
    EXPECT_TRUE(std::regex_search(Batch.Out, std::regex("\r2 / 2  [0-9]+/s  [0-9]+ s left"))) << Batch.Out;
}

}  // namespace
