#pragma once
// What a file name leads to on disk, asked of the system once, and why it cannot be reached.

#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace tintora {

enum class FileKind { Regular, Directory, NamedPipe, Device, Socket, Other };

// Which file a name leads to, however it was named: a second path to one folder, a bind mount
// or a link all lead to the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    FileKind kind = FileKind::Regular;
    qint64 size = 0;
    unsigned mode = 0;  // the permission bits, e.g. 0644
    unsigned owner = 0;
    unsigned group = 0;
    FileIdentity identity;
};

// The status of what path leads to, symlinks followed; nothing when no file has that name; a
// fault, naming the file as name, when the system cannot tell (name too long, a folder on the
// path that may not be searched or is no folder, a loop of links).
using NameStatus = Result<std::optional<FileStatus>, PictureFault>;
NameStatus fileStatus(const QString& path, const QString& name);

// What tells one version of an open file's content from the next: its size and its change and
// modification times. The system gives a change a time of its own once the time before it was
// looked at, so a change made while the file was read shows, however quickly it came.
struct FileVersion {
    qint64 size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;   // nanoseconds
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The open file's version now; nothing when the system cannot tell.
std::optional<FileVersion> fileVersion(int fd);

// Whether the version was made so lately that its writer may still be writing it: a file
// rewritten in one long write keeps its new time from that write's start to its end.
bool changedLately(const FileVersion& version);

// A fault for what is there but is neither a regular file nor a folder: "a named pipe", "a device".
PictureFault notRegularFile(FileKind kind, const QString& name);

// The fault for a failed system call on the file, by its errno.
PictureFault systemFault(int error, PictureFaultKind otherwise, const QString& name);

}  // namespace tintora
