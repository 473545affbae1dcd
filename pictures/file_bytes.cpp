#include "pictures/file_bytes.h"

#include "pictures/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tintora {

namespace {

// Every header a decoder asks about lies well within this; a file no larger is read whole.
constexpr qint64 HeadBytes = qint64{64} * 1024;

using Read = Result<qint64, FileBytesFault>;

FileBytesFault readFault(int error)
{
    return {FileBytesFaultKind::ReadFailed, QString::fromLocal8Bit(std::strerror(error))};
}

// The bytes read into `into`: `size` of them, or fewer where the file ends.
Read readAt(int fd, char* into, qint64 size, qint64 at)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, static_cast<std::size_t>(size - done), at + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return readFault(errno);
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    return done;
}

// The bytes read, unless the file is no longer the version it was before.
Result<FileBytes, FileBytesFault> unchangedSince(const FileVersion& before, int fd, FileBytes bytes, FileVersion& read)
{
    if (fileVersion(fd) != before) {
        return FileBytesFault{FileBytesFaultKind::Changed, {}};
    }
    read = before;
    return bytes;
}

}  // namespace

// The bytes as read once, with the version they were read from; a fault when the file changed
// meanwhile.
Result<FileBytes, FileBytesFault> readFileBytesOnce(int fd, qint64 limit, const NeededRanges& needed, FileVersion& read)
{
    const std::optional<FileVersion> before = fileVersion(fd);
    if (!before) {
        return readFault(errno);
    }
    const qint64 size = std::min<qint64>(before->size, limit);
    // calloc leaves a large block to pages the system gives as zeros only when touched.
    FileBytes bytes;
    const qint64 room = size + 1;
    bytes.m_data.reset(static_cast<char*>(std::calloc(static_cast<std::size_t>(room), 1)));
    if (!bytes.m_data) {
        return readFault(ENOMEM);
    }
    const Read head = readAt(fd, bytes.m_data.get(), std::min(room, HeadBytes), 0);
    TINTORA_TRY(head);
    std::optional<std::vector<ByteRange>> ranges;
    if (*head == HeadBytes && size > HeadBytes && needed) {
        ranges = needed(QByteArrayView(bytes.m_data.get(), *head), size);
    }
    if (!ranges) {
        const Read rest = *head < std::min(room, HeadBytes)
                              ? Read(0)
                              : readAt(fd, bytes.m_data.get() + *head, room - *head, *head);
        TINTORA_TRY(rest);
        bytes.m_size = static_cast<qsizetype>(*head + *rest);
        return unchangedSince(*before, fd, std::move(bytes), read);
    }
    for (const ByteRange& range : *ranges) {
        const qint64 from = std::clamp<qint64>(range.offset, *head, size);
        const qint64 length = std::clamp<qint64>(range.offset + range.length, from, size) - from;
        if (length == 0) {
            continue;
        }
        const Read part = readAt(fd, bytes.m_data.get() + from, length, from);
        TINTORA_TRY(part);
        if (*part < length) {
            return FileBytesFault{FileBytesFaultKind::CutShort, {}};
        }
    }
    bytes.m_size = static_cast<qsizetype>(size);
    return unchangedSince(*before, fd, std::move(bytes), read);
}

Result<FileBytes, FileBytesFault> readFileBytes(int fd, qint64 limit, const NeededRanges& needed)
{
    FileVersion first;
    Result<FileBytes, FileBytesFault> bytes = readFileBytesOnce(fd, limit, needed, first);
    if (!bytes || !changedLately(first)) {
        return bytes;
    }
    // Its writer may have been writing it while it was read, without a new time to show for
    // it: only a second reading of the same bytes shows them whole.
    FileVersion second;
    const Result<FileBytes, FileBytesFault> again = readFileBytesOnce(fd, limit, needed, second);
    if (!again) {
        return again.fault();
    }
    if (second != first || again->view() != bytes->view()) {
        return FileBytesFault{FileBytesFaultKind::Changed, {}};
    }
    return bytes;
}

}  // namespace tintora
