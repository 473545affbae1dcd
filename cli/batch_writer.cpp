#include "cli/batch_writer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// A flush costs about the same for one file as for a thousand, so a group is limited only
// by how much disk a batch of big pictures may hold twice over.
constexpr qint64 GroupBytes = qint64{256} * 1024 * 1024;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Written in pieces, each sent on to the disk at once without waiting for it, so that a big
// file is mostly on the disk by the time its group is flushed.
constexpr qint64 PieceBytes = qint64{4} * 1024 * 1024;

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 done = 0;
    qint64 sent = 0;
    while (done < bytes.size()) {
        const qint64 piece = std::min(PieceBytes, bytes.size() - done);
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(piece));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
        if (done - sent >= PieceBytes || done == bytes.size()) {
            ::sync_file_range(fd, sent, done - sent, SYNC_FILE_RANGE_WRITE);
            sent = done;
        }
    }
    return true;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Up to this many files, flushing each costs less than flushing their file system, which
// also waits for every other program's unwritten data there.
constexpr std::size_t FewFiles = 16;

void flushFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

// One syncfs per file system that holds one of `paths`.
void flushFileSystems(const std::vector<QByteArray>& paths)
{
    std::set<QByteArray> folders;
    for (const QByteArray& path : paths) {
        folders.insert(folderOf(path));
    }
    std::set<dev_t> flushed;
    for (const QByteArray& folder : folders) {
        struct stat st {};
        if (::stat(folder.constData(), &st) != 0 || !flushed.insert(st.st_dev).second) {
            continue;
        }
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
}

}  // namespace

BatchWriter::BatchWriter(Settled settled) : m_settled(std::move(settled)) {}

BatchWriter::~BatchWriter()
{
    discard();
}

QByteArray BatchWriter::temporaryNameFor(const QByteArray& target)
{
    const QFileInfo info(QFile::decodeName(target));
    unsigned n;
    {
        const std::lock_guard lock(m_mutex);
        n = ++m_counter;
    }
    // Hidden, and named after its target and this process, so a stray one explains itself.
    static const QByteArray pid = QByteArray::number(::getpid());
    return QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + ".tintora-" + pid +
           "-" + QByteArray::number(n);
}

PictureSave BatchWriter::stage(int id, const WriteTarget& target, const QByteArray& bytes)
{
    return stage(id, target, bytes.size(), [&](int fd) { return writeAll(fd, bytes); });
}

PictureSave BatchWriter::stage(int id, const WriteTarget& target, qint64 bytes, const Content& write)
{
    const QByteArray targetPath = QFile::encodeName(target.path);
    const QByteArray temporary = temporaryNameFor(targetPath);
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return PictureFault{PictureFaultKind::CreateFailed, target.name, systemError(errno)};
    }
    {
        // Known before any byte is written, so an interrupt finds and removes it.
        const std::lock_guard lock(m_mutex);
        m_writing.push_back(temporary);
    }
    if (target.mode) {
        ::fchmod(fd, *target.mode);
    }
    const bool written = write(fd);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    std::vector<Staged> fullGroup;
    {
        const std::lock_guard lock(m_mutex);
        std::erase(m_writing, temporary);
        if (!written || !closed) {
            ::unlink(temporary.constData());
            return PictureFault{PictureFaultKind::WriteFailed, target.name,
                                systemError(written ? closeError : writeError)};
        }
        m_staged.push_back({id, temporary, targetPath, target.name});
        m_stagedBytes += bytes;
        if (m_stagedBytes >= GroupBytes) {
            fullGroup.swap(m_staged);
            m_stagedBytes = 0;
        }
    }
    if (!fullGroup.empty()) {
        commit(std::move(fullGroup));
    }
    return {};
}

void BatchWriter::commit(std::vector<Staged> group)
{
    const std::lock_guard commitLock(m_commitMutex);
    std::vector<QByteArray> temporaries;
    for (const Staged& s : group) {
        temporaries.push_back(s.temporary);
    }
    if (temporaries.size() <= FewFiles) {
        std::for_each(temporaries.begin(), temporaries.end(), flushFile);
    } else {
        flushFileSystems(temporaries);
    }
    for (const Staged& s : group) {
        if (::rename(s.temporary.constData(), s.target.constData()) != 0) {
            const int error = errno;
            ::unlink(s.temporary.constData());
            m_settled(s.id, PictureFault{PictureFaultKind::WriteFailed, s.name, systemError(error)});
            continue;
        }
        m_committedFolders.insert(folderOf(s.target));
        m_settled(s.id, PictureSave());
    }
}

void BatchWriter::finish()
{
    std::vector<Staged> group;
    {
        const std::lock_guard lock(m_mutex);
        group.swap(m_staged);
        m_stagedBytes = 0;
    }
    commit(std::move(group));
    // The renames are entries of the folders; flushing those makes them last too.
    const std::lock_guard commitLock(m_commitMutex);
    for (const QByteArray& folder : m_committedFolders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    m_committedFolders.clear();
}

void BatchWriter::discard()
{
    const std::lock_guard commitLock(m_commitMutex);
    const std::lock_guard lock(m_mutex);
    for (const Staged& s : m_staged) {
        ::unlink(s.temporary.constData());
    }
    for (const QByteArray& temporary : m_writing) {
        ::unlink(temporary.constData());
    }
    m_staged.clear();
    m_writing.clear();
    m_stagedBytes = 0;
}

}  // namespace tintora
