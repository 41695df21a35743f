/*
 * Carries finished bytes to standard output or to a file and reports failures as TCliError with
 * ecFileError. Standard output is written with write() directly, so errors show at once instead of
 * at a later buffer flush. A caller that defers syncing writes all its files through WriteOutput
 * first and then calls FlushFileSystemOf.
 */
#include "cli/Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cli/CliError.h"
#include "picture/WholeFile.h"

namespace kavrel::cli {

namespace {

void WriteAllToStandardOutput(const char* Data, size_t Size) {
    size_t Done = 0;
    // write() may take only part of the bytes, for example on a pipe, so each round goes on from
    // Done. A signal that interrupts it before any byte is written only means another try.
    while (Done < Size) {
        const ssize_t Written = ::write(STDOUT_FILENO, Data + Done, Size - Done);
        if (Written < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) throw TCliError(ecFileError, "");
            throw TCliError(ecFileError, std::string("cannot write to standard output: ") + std::strerror(errno));
        }
        Done += size_t(Written);
    }
}

}  // namespace

void WriteStandardOutput(const std::string& Bytes) { WriteAllToStandardOutput(Bytes.data(), Bytes.size()); }

void WriteStandardOutput(const std::vector<uint8_t>& Bytes) {
    WriteAllToStandardOutput(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
}

void WriteOutput(const std::string& FileName, const std::vector<uint8_t>& Bytes, picture::TSync Sync) {
    if (FileName == "-") return WriteStandardOutput(Bytes);
    try {
        picture::WriteFileWhole(FileName, Bytes, Sync);
    } catch (const picture::EFCreateError& Error) {
        throw TCliError(ecFileError, Error.what());
    }
}

void FlushFileSystemOf(const std::string& FileName) {
    const std::string Folder = picture::FolderOf(FileName);
    // syncfs accepts any open descriptor on the file system, so opening the folder for reading is
    // enough.
    const int Handle = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool Flushed = Handle >= 0 && ::syncfs(Handle) == 0;
    // Saved before close(), which may overwrite errno. If open() failed, syncfs was skipped and
    // this is still the reason from open().
    const int Error = errno;
    if (Handle >= 0) ::close(Handle);
    if (!Flushed)
        throw TCliError(ecFileError,
                        "cannot flush the files in \"" + Folder + "\" to the disk: " + std::strerror(Error));
}

std::vector<uint8_t> ReadBack(const std::string& FileName) {
    std::ifstream In(FileName, std::ios::binary);
    if (!In) throw TCliError(ecFileError, "cannot read \"" + FileName + "\" back: " + std::strerror(errno));
    // Stream buffer iterators copy raw bytes; formatted reading would skip whitespace values.
    std::vector<uint8_t> Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    if (In.bad()) throw TCliError(ecFileError, "cannot read \"" + FileName + "\" back: " + std::strerror(errno));
    return Bytes;
}

}  // namespace kavrel::cli
