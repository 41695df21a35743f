#include "picture/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace kavrel::picture {

EFCreateError::EFCreateError(const std::string& FileName, const std::string& Reason)
    : std::runtime_error("Unable to create file \"" + FileName + "\": " + Reason),
      FFileName(FileName),
      FReason(Reason) {}

std::string FolderOf(const std::string& FileName) {
    const auto Slash = FileName.rfind('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return FileName.substr(0, Slash);
}

namespace {

// A file descriptor that is closed, and a temporary name that is unlinked,
// unless the write got through to the rename.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::string& Folder) {
        // Seeding costs more than a small file's write, so a batch seeds once per thread.
        thread_local std::mt19937_64 Random{std::random_device()()};
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            FName = Folder + "/.kavrel-" + std::to_string(Random()) + ".tmp";
            FHandle = ::open(FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FHandle >= 0 || errno != EEXIST) break;
        }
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

// A file without a name in its folder, given one only once it is whole. Nothing is
// left behind when the program dies half-way, and the folder changes once per file
// instead of twice (create, rename): a batch into one folder waits on exactly those
// changes. Only for a name that does not exist yet, since a link cannot replace one.
class TUnnamedFile {
public:
    explicit TUnnamedFile(const std::string& Folder)
        : FHandle(::open(Folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666)) {}
    TUnnamedFile(const TUnnamedFile&) = delete;
    TUnnamedFile& operator=(const TUnnamedFile&) = delete;
    ~TUnnamedFile() {
        if (FHandle >= 0) ::close(FHandle);
    }

    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }

    // Names the file Target; false with errno set, EEXIST when the name was taken meanwhile.
    // Linking a descriptor by itself takes a privilege, its /proc entry does not.
    bool LinkAs(const std::string& Target) const {
        const std::string Self = "/proc/self/fd/" + std::to_string(FHandle);
        return ::linkat(AT_FDCWD, Self.c_str(), AT_FDCWD, Target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // Closes the file; false with errno set when the close reports an error.
    bool Close() {
        const int Handle = FHandle;
        FHandle = -1;
        return ::close(Handle) == 0;
    }

private:
    int FHandle;
};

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

// Saving over a symbolic link writes the file it points at and keeps the link; a link
// that points nowhere is replaced like any other name.
std::string FollowLink(const std::string& FileName) {
    struct stat Info {};
    if (::lstat(FileName.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return FileName;
    const std::unique_ptr<char, decltype(&std::free)> Resolved(::realpath(FileName.c_str(), nullptr), &std::free);
    return Resolved ? std::string(Resolved.get()) : FileName;
}

// What is at the target now; Exists is false when there is nothing.
struct TExisting {
    bool Exists = false;
    struct stat Info {};
};

TExisting ExistingAt(const std::string& Target) {
    TExisting Now;
    Now.Exists = ::stat(Target.c_str(), &Now.Info) == 0;
    return Now;
}

// The rename would replace a file that the user may not write (mode 444, say); writing
// in place would have been refused, so the save is refused the same way. errno is set
// when the answer is false.
bool MayWriteInPlace(const std::string& Target, const TExisting& Now) {
    return !Now.Exists || ::access(Target.c_str(), W_OK) == 0;
}

// A device, pipe or socket has no whole to replace: renaming over it would put a plain
// file in its place (for root, over /dev/null itself), so such a target is written where it is.
bool IsStream(const TExisting& Now) { return Now.Exists && !S_ISREG(Now.Info.st_mode) && !S_ISDIR(Now.Info.st_mode); }

// False with errno set when the stream cannot be opened or takes not all of Bytes.
bool WriteToStream(const std::string& Target, const std::vector<uint8_t>& Bytes) {
    const int Handle = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (Handle < 0) return false;
    const bool Written = WriteAll(Handle, Bytes);
    const int Error = errno;
    const bool Closed = ::close(Handle) == 0;
    if (!Written) errno = Error;
    return Written && Closed;
}

enum class TUnnamedOutcome { Written, Failed, Unavailable };

// Writes Bytes as the new file Target through an unnamed file. Failed (errno set) when the
// data could not be written, and nothing is left; Unavailable when the file system has no
// unnamed files, /proc is missing or the name was taken meanwhile, for the caller to go
// the way of a named temporary instead.
TUnnamedOutcome WriteUnnamed(const std::string& Target, const std::vector<uint8_t>& Bytes, TSync Sync) {
    TUnnamedFile File(FolderOf(Target));
    if (!File.IsOpen()) return TUnnamedOutcome::Unavailable;
    if (!WriteAll(File.Handle(), Bytes) || (Sync == TSync::BeforeRename && ::fsync(File.Handle()) != 0))
        return TUnnamedOutcome::Failed;
    if (!File.LinkAs(Target)) return TUnnamedOutcome::Unavailable;
    if (!File.Close()) {
        const int Error = errno;
        ::unlink(Target.c_str());
        errno = Error;
        return TUnnamedOutcome::Failed;
    }
    return TUnnamedOutcome::Written;
}

}  // namespace

void WriteFileWhole(const std::string& FileName, const std::vector<uint8_t>& Bytes, TSync Sync) {
    const auto Fail = [&FileName] { throw EFCreateError(FileName, std::strerror(errno)); };
    if (FileName.empty() || FileName.back() == '/') {
        errno = FileName.empty() ? ENOENT : EISDIR;
        Fail();
    }
    const std::string Target = FollowLink(FileName);
    const TExisting Now = ExistingAt(Target);
    if (!MayWriteInPlace(Target, Now)) Fail();
    if (IsStream(Now)) {
        if (!WriteToStream(Target, Bytes)) Fail();
        return;
    }
    if (!Now.Exists) {
        const TUnnamedOutcome Outcome = WriteUnnamed(Target, Bytes, Sync);
        if (Outcome == TUnnamedOutcome::Failed) Fail();
        if (Outcome == TUnnamedOutcome::Written) return;
    }
    TTemporaryFile Temporary(FolderOf(Target));
    if (!Temporary.IsOpen()) Fail();
    // The replacement keeps the permission bits of the file it replaces.
    if (Now.Exists && S_ISREG(Now.Info.st_mode)) ::fchmod(Temporary.Handle(), Now.Info.st_mode & 07777);
    if (!WriteAll(Temporary.Handle(), Bytes) || (Sync == TSync::BeforeRename && ::fsync(Temporary.Handle()) != 0) ||
        !Temporary.Close() || !Temporary.RenameTo(Target))
        Fail();
}

}  // namespace kavrel::picture
