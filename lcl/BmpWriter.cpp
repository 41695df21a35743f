/*
 * Builds a 24-bit BMP in memory and, separately, puts a byte vector on disk through a temporary
 * file renamed into place. The two halves share no state: the encoder touches no file, and the
 * writer takes plain bytes. Writing resolves a link first, creates the temporary beside the
 * resolved target, then copies permissions, writes, flushes, closes and renames. A failing step
 * leaves its reason in errno for a single exit that throws, and the temporary's destructor cleans
 * up as the stack unwinds.
 */
#include "lcl/BmpWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <limits>
#include <random>
#include <stdexcept>

namespace lcl {

EFCreateError::EFCreateError(const std::string& FileName, const std::string& Reason)
    : std::runtime_error("Unable to create file \"" + FileName + "\": " + Reason) {}

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr int32_t PixelsPerMetre = 100;

// Shifting puts the low byte first whatever the host's byte order, as BMP requires: 0x1234 becomes
// 34 12.
void PutU16(std::vector<uint8_t>& Out, uint16_t Value) {
    Out.push_back(static_cast<uint8_t>(Value));
    Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void PutU32(std::vector<uint8_t>& Out, uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<uint8_t>(Value >> Shift));
}

void PutI32(std::vector<uint8_t>& Out, int32_t Value) { PutU32(Out, static_cast<uint32_t>(Value)); }

}  // namespace

std::vector<uint8_t> EncodeBmp24(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    if (Width < 1 || Height < 1)
        throw std::invalid_argument("BMP size " + std::to_string(Width) + " x " + std::to_string(Height) +
                                    " is not positive");
    // Rounds up to a multiple of 4: width 5 has 15 bytes of pixels, and (15 + 3) / 4 * 4 gives 16.
    // The 64-bit arithmetic keeps Width * 3 from overflowing.
    const uint64_t RowSize = (uint64_t(Width) * 3 + 3) / 4 * 4;
    const uint64_t FileSize = FileHeaderSize + InfoHeaderSize + RowSize * uint64_t(Height);
    // Must come before the casts to uint32_t below, which would silently cut off a larger size.
    if (FileSize > std::numeric_limits<uint32_t>::max())
        throw std::length_error("BMP of " + std::to_string(Width) + " x " + std::to_string(Height) +
                                " would exceed 4 GiB");
    const uint64_t PixelCount = uint64_t(Width) * uint64_t(Height);
    if (Pixels.size() != PixelCount)
        throw std::invalid_argument("BMP of " + std::to_string(Width) + " x " + std::to_string(Height) +
                                    " needs " + std::to_string(PixelCount) + " pixels, got " +
                                    std::to_string(Pixels.size()));

    std::vector<uint8_t> Out;
    Out.reserve(FileSize);
    Out.push_back('B');
    Out.push_back('M');
    PutU32(Out, static_cast<uint32_t>(FileSize));
    PutU32(Out, 0);  // two reserved 16-bit fields
    PutU32(Out, FileHeaderSize + InfoHeaderSize);

    PutU32(Out, InfoHeaderSize);
    PutI32(Out, Width);
    PutI32(Out, Height);  // positive: rows are stored bottom-up
    PutU16(Out, 1);
    PutU16(Out, 24);
    PutU32(Out, 0);  // BI_RGB
    PutU32(Out, static_cast<uint32_t>(RowSize * uint64_t(Height)));
    PutI32(Out, PixelsPerMetre);
    PutI32(Out, PixelsPerMetre);
    PutU32(Out, 0);  // colours used
    PutU32(Out, 0);  // important colours

    // Between 0 and 3 bytes: none for width 4, one for width 5.
    const size_t Padding = RowSize - uint64_t(Width) * 3;
    for (int32_t y = Height - 1; y >= 0; --y) {
        const uint32_t* Row = Pixels.data() + size_t(y) * size_t(Width);
        for (int32_t x = 0; x < Width; ++x) {
            // Blue sits in the lowest byte, so 0x00112233 is stored as 33 22 11.
            Out.push_back(static_cast<uint8_t>(Row[x]));
            Out.push_back(static_cast<uint8_t>(Row[x] >> 8));
            Out.push_back(static_cast<uint8_t>(Row[x] >> 16));
        }
        Out.insert(Out.end(), Padding, 0);
    }
    return Out;
}

namespace {

// "a.bmp" gives ".", "/a.bmp" gives "/" and "/tmp/a.bmp" gives "/tmp". The temporary goes there
// because rename cannot cross file systems.
std::string FolderOf(const std::string& FileName) {
    const auto Slash = FileName.rfind('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return FileName.substr(0, Slash);
}

// A file descriptor that is closed, and a temporary name that is unlinked,
// unless the write got through to the rename.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& Folder) {
        std::random_device Seed;
        std::mt19937_64 Random(Seed());
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            FName = Folder + "/.kavrel-" + std::to_string(Random()) + ".tmp";
            // O_EXCL refuses a name that already exists, so no other file is overwritten; only
            // that refusal leads to another random name.
            FHandle = ::open(FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FHandle >= 0 || errno != EEXIST) break;
        }
        // Without a handle the name is not ours, and the destructor must not unlink it.
        if (FHandle < 0) FName.clear();
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        if (FHandle >= 0) ::close(FHandle);
        if (!FName.empty()) ::unlink(FName.c_str());
    }

    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }

    // Closes the file; false with errno set when the close reports an error.
    bool Close() {
        const int Handle = FHandle;
        // Forgotten before closing, even if the close fails, so that the destructor cannot close a
        // descriptor number that may have been reused.
        FHandle = -1;
        return ::close(Handle) == 0;
    }
    // Renames the closed file over Target; afterwards there is nothing to remove.
    bool RenameTo(const std::string& Target) {
        if (::rename(FName.c_str(), Target.c_str()) != 0) return false;
        FName.clear();
        return true;
    }

private:
    std::string FName;
    int FHandle = -1;
};

// A single write may take only part of the bytes, so each round resumes at Done; a call
// interrupted by a signal is repeated. An empty vector succeeds at once.
bool WriteAll(int Handle, const std::vector<uint8_t>& Bytes) {
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t Written = ::write(Handle, Bytes.data() + Done, Bytes.size() - Done);
        if (Written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Done += size_t(Written);
    }
    return true;
}

void KeepPermissionsOf(const std::string& FileName, int Handle) {
    struct stat Old {};
    // The mask drops the file type bits. When the target does not exist yet, the mode from open
    // stays.
    if (::stat(FileName.c_str(), &Old) == 0 && S_ISREG(Old.st_mode)) ::fchmod(Handle, Old.st_mode & 07777);
}

// Saving over a symbolic link writes the file it points at and keeps the link; a link
// that points nowhere is replaced like any other name.
std::string FollowLink(const std::string& FileName) {
    struct stat Info {};
    if (::lstat(FileName.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return FileName;
    // Given a null buffer, realpath allocates the result with malloc, hence the free deleter.
    const std::unique_ptr<char, decltype(&std::free)> Resolved(::realpath(FileName.c_str(), nullptr), &std::free);
    return Resolved ? std::string(Resolved.get()) : FileName;
}

}  // namespace

void WriteFileWhole(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
    // Reads errno when called, so nothing that could change it may come between the failing call
    // and this one.
    const auto Fail = [&FileName] { throw EFCreateError(FileName, std::strerror(errno)); };
    if (FileName.empty() || FileName.back() == '/') {
        errno = FileName.empty() ? ENOENT : EISDIR;
        Fail();
    }
    const std::string Target = FollowLink(FileName);
    TTemporaryFile Temporary(FolderOf(Target));
    if (!Temporary.IsOpen()) Fail();
    KeepPermissionsOf(Target, Temporary.Handle());
    // Short-circuiting fixes the order: fsync needs the open descriptor, and the rename happens
    // only once all the bytes are flushed and the close has succeeded.
    if (!WriteAll(Temporary.Handle(), Bytes) || ::fsync(Temporary.Handle()) != 0 || !Temporary.Close() ||
        !Temporary.RenameTo(Target))
        Fail();
}

}  // namespace lcl
