/*
 * Asks the system about a file, by path or by open descriptor, and turns its answers and errno
 * values into the program's own kinds and faults. fileStatus tells what a name leads to before it
 * is opened. Two fileVersion calls around a read show whether the file changed in between, and
 * changedLately tells when even equal versions leave doubt.
 */
#include "pictures/file_status.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstring>

namespace tintora {

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::NamedPipe;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileKind::Device;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}

}  // namespace

// The four named errors win over `otherwise` and carry no detail; only the default case adds the
// system's own text.
PictureFault systemFault(int error, PictureFaultKind otherwise, const QString& name)
{
    switch (error) {
    case ENAMETOOLONG: return {PictureFaultKind::NameTooLong, name, {}};
    case EACCES: return {PictureFaultKind::PathDenied, name, {}};
    case ENOTDIR: return {PictureFaultKind::NotInFolder, name, {}};
    case ELOOP: return {PictureFaultKind::LinkLoop, name, {}};
    default: return {otherwise, name, QString::fromLocal8Bit(std::strerror(error))};
    }
}

NameStatus fileStatus(const QString& path, const QString& name)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // A missing file is an answer, not a fault, so callers test the result first and then the
        // optional in it. A link whose target is gone ends here too, since stat follows links.
        if (errno == ENOENT) {
            return std::optional<FileStatus>();
        }
        return systemFault(errno, PictureFaultKind::OpenFailed, name);
    }
    // The mask drops the file type from the mode: 0100644 becomes 0644.
    return std::optional<FileStatus>(
        FileStatus{kindOf(status.st_mode), static_cast<qint64>(status.st_size), status.st_mode & 07777u,
                   status.st_uid, status.st_gid, FileIdentity{status.st_dev, status.st_ino}});
}

std::optional<FileVersion> fileVersion(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return FileVersion{static_cast<qint64>(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

bool changedLately(const FileVersion& version)
{
    constexpr std::int64_t Lately = 200'000'000;  // nanoseconds
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A change 150 ms old gives 150'000'000, below the limit, so true. A change time ahead of the
    // clock gives a negative age and counts as late too.
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec - version.changed < Lately;
}

PictureFault notRegularFile(FileKind kind, const QString& name)
{
    QString what;
    switch (kind) {
    case FileKind::NamedPipe: what = QStringLiteral("a named pipe"); break;
    case FileKind::Device: what = QStringLiteral("a device"); break;
    case FileKind::Socket: what = QStringLiteral("a socket"); break;
    case FileKind::Regular:
    case FileKind::Directory:
    case FileKind::Other: break;
    }
    return {PictureFaultKind::NotRegularFile, name, what};
}

}  // namespace tintora
