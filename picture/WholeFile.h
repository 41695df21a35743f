// Writing a file so that it is either replaced whole or left untouched.
// Standard C++ and POSIX only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/EFCreateError.h"

namespace kavrel::picture {

// Who makes sure that the data are on the disk before the file is renamed.
enum class TSync {
    BeforeRename,  // WriteFileWhole flushes each file before renaming it
    Caller,        // the caller flushes the file system (syncfs) once a whole batch is written
};

// The folder that holds FileName: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& FileName);

// Writes Bytes to a new temporary file in FileName's folder, flushes it to the
// disk and only then renames it over FileName; an existing file keeps its
// permission bits. A name that does not exist yet gets an unnamed temporary that
// is linked in once whole, where the file system allows it. A symbolic link is
// kept and the file it points at replaced.
// An existing file that the user may not write is refused (the system's
// reason, "Permission denied" for mode 444) before anything is written, as
// writing it in place would be. On any failure the temporary is removed, an existing
// FileName is untouched, and EFCreateError carries FileName as given and the
// system's reason (strerror). An existing device, pipe or socket (/dev/null,
// /dev/stdout, a FIFO) is written in place instead, as it cannot be replaced.
void WriteFileWhole(const std::string& FileName, const std::vector<uint8_t>& Bytes, TSync Sync = TSync::BeforeRename);

}  // namespace kavrel::picture
