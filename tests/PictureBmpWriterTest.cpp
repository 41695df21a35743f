/*
 * Checks the BMP encoder byte by byte and the file writer by its visible effects on a real file
 * system. The encoder tests read header fields back with two little-endian helpers and compare the
 * pixel bytes after them. The writer tests run in a folder of their own, so counting its entries
 * after a save shows whether a temporary was left behind. Some of them change state of the whole
 * process, such as the umask or the file size limit, and must put it back before they go on. What
 * depends on the user's rights is tried in a forked child.
 */
#include "picture/BmpWriter.h"
#include "picture/WholeFile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Lowest byte first, as BMP stores its numbers. The bytes are promoted to int before shifting, so
// the top one is cast to unsigned: shifted by 24 as an int, a value of 0x80 or more would not fit.
uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t Offset) {
    return Bytes[Offset] | Bytes[Offset + 1] << 8 | Bytes[Offset + 2] << 16 | uint32_t(Bytes[Offset + 3]) << 24;
}
// The OR yields an int, which the cast narrows to the 16 bits of the field.
uint16_t U16At(const std::vector<uint8_t>& Bytes, size_t Offset) {
    return uint16_t(Bytes[Offset] | Bytes[Offset + 1] << 8);
}

TEST(EncodeBmp24, HeadersDescribeAnUncompressed24BitPictureAt100PixelsPerMetre) {
    // 310 × 249 is the preview at its designed size.
    const auto Bytes = kavrel::picture::EncodeBmp24(310, 249, std::vector<uint32_t>(310 * 249, 0xFFFFFF));
    // A row of 310 × 3 = 930 bytes is padded to 932, so the file has 54 + 232068 = 232122 bytes.
    // The test stops on a wrong size because the reads below index by fixed offsets.
    ASSERT_EQ(Bytes.size(), 54u + 932u * 249u);
    EXPECT_EQ(Bytes[0], 'B');
    EXPECT_EQ(Bytes[1], 'M');
    EXPECT_EQ(U32At(Bytes, 2), Bytes.size());
    EXPECT_EQ(U32At(Bytes, 6), 0u);
    EXPECT_EQ(U32At(Bytes, 10), 54u);  // pixels follow the headers: no palette
    // The second header counts its own 40 bytes; with the 14 of the file header that makes the
    // pixel offset of 54.
    EXPECT_EQ(U32At(Bytes, 14), 40u);
    EXPECT_EQ(U32At(Bytes, 18), 310u);
    EXPECT_EQ(U32At(Bytes, 22), 249u);  // positive height: bottom-up rows
    // One colour plane, 24 bits per pixel and compression 0, meaning plain rows.
    EXPECT_EQ(U16At(Bytes, 26), 1u);
    EXPECT_EQ(U16At(Bytes, 28), 24u);
    EXPECT_EQ(U32At(Bytes, 30), 0u);
    EXPECT_EQ(U32At(Bytes, 34), 932u * 249u);
    EXPECT_EQ(U32At(Bytes, 38), 100u);
    EXPECT_EQ(U32At(Bytes, 42), 100u);
    // Zero for both palette counts, as 24-bit pixels carry their colours themselves.
    EXPECT_EQ(U32At(Bytes, 46), 0u);
    EXPECT_EQ(U32At(Bytes, 50), 0u);
}

TEST(EncodeBmp24, RowsAreStoredBottomUpInBlueGreenRedOrderPaddedWithZeros) {
    // Top row: red, green; bottom row: blue, white. 2 × 3 = 6 bytes, padded to 8.
    const auto Bytes = kavrel::picture::EncodeBmp24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // The first 54 bytes are headers; what remains is pixel data and padding.
    const std::vector<uint8_t> Rows(Bytes.begin() + 54, Bytes.end());
    const std::vector<uint8_t> Expected = {
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom row first
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
    };
    EXPECT_EQ(Rows, Expected);
}

TEST(EncodeBmp24, RowSizeIsRoundedUpToFourBytes) {
    struct Case {
        int32_t Width;
        uint32_t RowSize;
    };
    // The row size is 3 × width rounded up to a multiple of four: width 3 gives 9 and so 12, while
    // width 4 already gives 12 and gets no padding.
    for (const Case& c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}, Case{310, 932}}) {
        const auto Bytes =
            kavrel::picture::EncodeBmp24(c.Width, 3, std::vector<uint32_t>(size_t(c.Width) * 3, 0x123456));
        EXPECT_EQ(Bytes.size(), 54 + 3 * c.RowSize) << "width " << c.Width;
        EXPECT_EQ(U32At(Bytes, 34), 3 * c.RowSize) << "width " << c.Width;
    }
}

TEST(EncodeBmp24, RefusesSizesItCannotRepresent) {
    EXPECT_THROW(kavrel::picture::EncodeBmp24(0, 1, {}), std::invalid_argument);
    EXPECT_THROW(kavrel::picture::EncodeBmp24(1, 0, {}), std::invalid_argument);
    // (-2) × (-3) is 6, which matches the number of pixels, so comparing the product alone would
    // let this pass; the signs need a check of their own.
    EXPECT_THROW(kavrel::picture::EncodeBmp24(-2, -3, std::vector<uint32_t>(6)), std::invalid_argument);
    // 2 × 2 needs exactly four pixels: one too few and one too many are both refused.
    EXPECT_THROW(kavrel::picture::EncodeBmp24(2, 2, std::vector<uint32_t>(3)), std::invalid_argument);
    EXPECT_THROW(kavrel::picture::EncodeBmp24(2, 2, std::vector<uint32_t>(5)), std::invalid_argument);
    // 65536 × 21846 × 3 bytes is just above 2^32; refused before any pixel is looked at.
    EXPECT_THROW(kavrel::picture::EncodeBmp24(65536, 21846, {}), std::length_error);
    // The size must be worked out in more than 32 bits to see this overflow. The pixel vector is
    // empty here, so the length check has to come before the pixel count check, which would raise
    // invalid_argument.
    EXPECT_THROW(kavrel::picture::EncodeBmp24(INT32_MAX, INT32_MAX, {}), std::length_error);
}

// Gives a test an empty folder and removes it afterwards, whatever the test left in it.
class WriteFileWholeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run in parallel apart.
        FFolder = fs::temp_directory_path() / ("kavrel-write-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run under the same process id would spoil the entry counts.
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    // Reads up to end of file, which also suits a pipe. A file that cannot be opened gives an
    // empty vector.
    static std::vector<uint8_t> Read(const fs::path& File) {
        std::ifstream In(File, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }
    // Hidden entries count as well, so a temporary is found whatever it is called. Subfolders
    // count as one entry and are not entered.
    size_t EntriesInFolder() const {
        return size_t(std::distance(fs::directory_iterator(FFolder), fs::directory_iterator()));
    }

    fs::path FFolder;
};

TEST_F(WriteFileWholeTest, CreatesANewFileWithTheModeTheUmaskLeaves) {
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask belongs to the
    // whole process, so it is put back right after the write.
    const mode_t OldMask = ::umask(027);
    const auto Target = FFolder / "new.BMP";
    kavrel::picture::WriteFileWhole(Target, {1, 2, 3});
    ::umask(OldMask);
    EXPECT_EQ(Read(Target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms(0640));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WriteFileWholeTest, ReplacesALongerFileWholeAndKeepsItsPermissions) {
    const auto Target = FFolder / "old.BMP";
    // The old content is much longer than the new, so a write that did not cut the file would
    // leave 998 old bytes behind.
    kavrel::picture::WriteFileWhole(Target, std::vector<uint8_t>(1000, 7));
    // Setting the mode outright makes the result independent of the umask the tests run under.
    ASSERT_EQ(::chmod(Target.c_str(), 0640), 0);
    kavrel::picture::WriteFileWhole(Target, {9, 9});
    EXPECT_EQ(Read(Target), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms(0640));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WriteFileWholeTest, SavingOverASymbolicLinkWritesTheFileItPointsAt) {
    const auto Real = FFolder / "real.BMP";
    const auto Link = FFolder / "link.BMP";
    kavrel::picture::WriteFileWhole(Real, {1});
    fs::create_symlink(Real, Link);
    kavrel::picture::WriteFileWhole(Link, {2, 2});
    // Renaming a temporary over the link itself would turn it into a plain file and leave the real
    // one unchanged, so the link has to be followed first.
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(Read(Real), (std::vector<uint8_t>{2, 2}));
    EXPECT_EQ(EntriesInFolder(), 2u);
}

TEST_F(WriteFileWholeTest, MissingFolderNamesTheFileAndTheSystemsReason) {
    const std::string Target = (FFolder / "missing" / "x.BMP").string();
    try {
        kavrel::picture::WriteFileWhole(Target, {1});
        // FAIL returns from the test rather than throwing, so the handler below does not catch it.
        FAIL() << "no error";
    } catch (const kavrel::picture::EFCreateError& Error) {
        // The message quotes the path the caller gave, not that of a temporary. The folder is not
        // created on the way either.
        EXPECT_EQ(std::string(Error.what()), "Unable to create file \"" + Target + "\": " + std::strerror(ENOENT));
    }
    EXPECT_EQ(EntriesInFolder(), 0u);
}

TEST_F(WriteFileWholeTest, FailedRenameLeavesTheTargetAndNoTemporaryBehind) {
    // A folder in the target's place: the temporary is written, the rename fails.
    const auto Target = FFolder / "taken";
    // The inner folder shows afterwards that the target was neither emptied nor replaced.
    fs::create_directories(Target / "inside");
    try {
        kavrel::picture::WriteFileWhole(Target, std::vector<uint8_t>(4096, 1));
        FAIL() << "no error";
    } catch (const kavrel::picture::EFCreateError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Unable to create file \"" + Target.string() + "\": " + std::strerror(EISDIR));
    }
    EXPECT_TRUE(fs::is_directory(Target / "inside"));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// The message of the EFCreateError from writing Size bytes to Target under a file size
// limit of 1000 bytes, which makes the write fail half-way as a full disk would.
std::string WriteOverTheSizeLimit(const fs::path& Target, size_t Size) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which the
    // writer can report.
    const auto OldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit OldLimit{};
    if (::getrlimit(RLIMIT_FSIZE, &OldLimit) != 0) return "getrlimit failed";
    rlimit Small = OldLimit;
    // Only the soft limit is lowered, because an ordinary process may raise that back up to the
    // hard limit.
    Small.rlim_cur = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &Small) != 0) return "setrlimit failed";
    std::string Message;
    try {
        kavrel::picture::WriteFileWhole(Target, std::vector<uint8_t>(Size, 6));
    } catch (const kavrel::picture::EFCreateError& Error) {
        Message = Error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &OldLimit);
    // The signal is restored after the limit, so its default action is not in force while the
    // small limit still applies.
    std::signal(SIGXFSZ, OldSignal);
    return Message;
}

TEST_F(WriteFileWholeTest, WriteCutShortLeavesTheOldFileWhole) {
    const auto Target = FFolder / "kept.BMP";
    // This first write runs without the small limit and provides the old content that must
    // survive.
    kavrel::picture::WriteFileWhole(Target, std::vector<uint8_t>(100, 5));
    EXPECT_EQ(WriteOverTheSizeLimit(Target, 4096),
              "Unable to create file \"" + Target.string() + "\": " + std::strerror(EFBIG));
    EXPECT_EQ(Read(Target), std::vector<uint8_t>(100, 5));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WriteFileWholeTest, WriteCutShortOfANewFileLeavesNothing) {
    const auto Target = FFolder / "never.BMP";
    // There is no earlier file here, so a partly written target would show as an entry just as a
    // forgotten temporary would.
    EXPECT_EQ(WriteOverTheSizeLimit(Target, 4096),
              "Unable to create file \"" + Target.string() + "\": " + std::strerror(EFBIG));
    EXPECT_EQ(EntriesInFolder(), 0u);
}

TEST_F(WriteFileWholeTest, ADeviceOrPipeIsWrittenWhereItIsNotReplacedByAFile) {
    // A FIFO stands for /dev/null and /dev/stdout: renaming over one would put a plain file there.
    const auto Fifo = FFolder / "pipe";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    std::vector<uint8_t> Received;
    // Opening a FIFO for writing blocks until someone opens it for reading, so the reader has to
    // start first and in another thread. Its read ends when the writer closes the pipe.
    std::thread Reader([&] { Received = Read(Fifo); });
    kavrel::picture::WriteFileWhole(Fifo, {4, 5, 6});
    // Joining before the comparison makes sure Received is complete and no longer written to.
    Reader.join();
    EXPECT_EQ(Received, (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_TRUE(fs::is_fifo(Fifo));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(WriteFileWholeTest, ACallerThatFlushesLaterStillGetsAWholeFile) {
    const auto Target = FFolder / "batch.png";
    // With TSync::Caller the new content must still be visible to readers at once and replace the
    // old one entirely.
    kavrel::picture::WriteFileWhole(Target, {1, 2}, kavrel::picture::TSync::Caller);
    kavrel::picture::WriteFileWhole(Target, {3}, kavrel::picture::TSync::Caller);
    EXPECT_EQ(Read(Target), (std::vector<uint8_t>{3}));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// Root may write any file, so what an ordinary user meets is tried as one: as
// "nobody" (uid and gid 65534) in a forked child when the test runs as root.
// Returns the message of the EFCreateError that Save raised ("" when it
// succeeded), or nothing when no ordinary user can be had.
std::optional<std::string> SaveAsOrdinaryUser(const std::function<void()>& Save) {
    // The pipe carries the outcome back, since a variable changed in the child stays unchanged in
    // the parent.
    int Pipe[2];
    if (::pipe(Pipe) != 0) return std::nullopt;
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Pipe[0]);
        // The prefixes tell success from an error, and both from a child that wrote nothing.
        std::string Outcome = "ok:";
        // The groups and the group id have to go first: once the user id is given up, the process
        // may no longer change them. Without root the child simply stays the current user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            Outcome = "no-user:";
        else
            try {
                Save();
            } catch (const kavrel::picture::EFCreateError& Error) {
                Outcome = std::string("error:") + Error.what();
            }
        // The child leaves by _exit right after this, so it neither runs the rest of the tests nor
        // flushes output buffers copied from the parent.
        [[maybe_unused]] const auto Written = ::write(Pipe[1], Outcome.data(), Outcome.size());
        ::_exit(0);
    }
    ::close(Pipe[1]);
    std::string Outcome;
    char Buffer[512];
    // The loop ends when the last write end is closed, which is why the parent closes its own copy
    // beforehand.
    for (ssize_t n; (n = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Outcome.append(Buffer, size_t(n));
    ::close(Pipe[0]);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    if (Outcome.rfind("error:", 0) == 0) return Outcome.substr(6);
    if (Outcome == "ok:") return std::string();
    // Reached for "no-user:" and for a child that ended without a word.
    return std::nullopt;
}

TEST_F(WriteFileWholeTest, AFileTheUserMayNotWriteIsRefusedAsWritingInPlaceWouldBe) {
    // The folder is open to the user in every case: only the file's own mode decides.
    ASSERT_EQ(::chmod(FFolder.c_str(), 0777), 0);
    struct TCase {
        const char* Note;
        mode_t Mode;
        bool ThroughLink;
        bool Refused;
    };
    // Replacing a file by renaming needs rights on the folder only, so mode 444 would not stop it
    // by itself. The writer has to test the file's own mode, also behind a link.
    const TCase Cases[] = {
        {"mode 444", 0444, false, true},
        {"mode 444 behind a symbolic link", 0444, true, true},
        {"mode 644, the user's own", 0644, false, false},
        {"mode 644 behind a symbolic link", 0644, true, false},
    };
    int Index = 0;
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Note);
        const auto Real = FFolder / ("real-" + std::to_string(Index) + ".BMP");
        const auto Named = c.ThroughLink ? FFolder / ("link-" + std::to_string(Index) + ".BMP") : Real;
        ++Index;
        kavrel::picture::WriteFileWhole(Real, {1, 1, 1});
        // Root hands the file to the user the child becomes, so the owner's bits of the mode
        // decide in both ways of running.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(Real.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(Real.c_str(), c.Mode), 0);
        if (c.ThroughLink) fs::create_symlink(Real, Named);
        // Counted after the link exists, so both plain and linked cases compare with the right
        // number.
        const size_t Entries = EntriesInFolder();

        const auto Message = SaveAsOrdinaryUser([&] { kavrel::picture::WriteFileWhole(Named, {2}); });
        // Without a value nothing was tried, and skipping ends the whole test.
        if (!Message) GTEST_SKIP() << "running as root and cannot become the user nobody to try a file's mode";
        if (c.Refused) {
            // For a linked case the message names the link, the path the caller knows, not the
            // file behind it.
            EXPECT_EQ(*Message, "Unable to create file \"" + Named.string() + "\": Permission denied");
            EXPECT_EQ(Read(Real), (std::vector<uint8_t>{1, 1, 1}));
        } else {
            EXPECT_EQ(*Message, "");
            EXPECT_EQ(Read(Real), (std::vector<uint8_t>{2}));
        }
        // Also holds after a successful save: the replaced file keeps its mode, and a link stays a
        // link.
        EXPECT_EQ(fs::status(Real).permissions(), fs::perms(c.Mode));
        EXPECT_EQ(fs::is_symlink(Named), c.ThroughLink);
        EXPECT_EQ(EntriesInFolder(), Entries) << "no temporary left behind";
    }
}

}  // namespace
