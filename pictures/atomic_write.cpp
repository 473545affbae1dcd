#include "pictures/atomic_write.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <optional>

namespace tintora {
namespace {

// A flush costs about the same for one file as for a thousand, so a round is limited by how
// much disk a batch of big pictures may hold twice over, and by how much finished work an
// interrupt may cost.
constexpr qint64 RoundBytes = qint64{256} * 1024 * 1024;
constexpr std::chrono::milliseconds RoundTime{1000};

// Up to this many files, flushing each costs less than flushing their file system, which
// also waits for every other program's unwritten data there.
constexpr std::size_t FewFiles = 16;

// Written in pieces, each sent on to the disk at once without waiting for it, so that a big
// file is mostly on the disk by the time its round is flushed.
constexpr qint64 PieceBytes = qint64{4} * 1024 * 1024;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

PictureFault writeFault(const SaveTarget& target, int error)
{
    return {PictureFaultKind::WriteFailed, target.name, systemError(error)};
}

WriteResult writeAll(int fd, QByteArrayView bytes, const SaveTarget& target)
{
    const char* data = bytes.data();
    qint64 done = 0;
    qint64 sent = 0;
    while (done < bytes.size()) {
        const qint64 piece = std::min(PieceBytes, bytes.size() - done);
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(piece));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return writeFault(target, n == 0 ? ENOSPC : errno);
        }
        done += n;
        if (done - sent >= PieceBytes || done == bytes.size()) {
            // Only starts the writing; the flush of the round is what is waited for and checked.
            ::sync_file_range(fd, sent, done - sent, SYNC_FILE_RANGE_WRITE);
            sent = done;
        }
    }
    return {};
}

// The replaced file's owner and group, then its mode, which a change of owner may have cut.
// Only root may give a file away; anyone else keeps the group where they belong to it, as an
// editor saving the file would.
WriteResult keepAsReplaced(int fd, const SaveTarget& target)
{
    const ReplacedFile& replaced = *target.replaced;
    if (::geteuid() == 0) {
        if (::fchown(fd, replaced.owner, replaced.group) != 0) {
            return writeFault(target, errno);
        }
    } else if (replaced.group != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), replaced.group) != 0
               && errno != EPERM) {
        return writeFault(target, errno);
    }
    if (::fchmod(fd, replaced.mode) != 0) {
        return writeFault(target, errno);
    }
    return {};
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// 0, or the errno of the system call that failed.
int flushFile(const QByteArray& path)
{
    // The file already has the replaced file's mode, which may let its owner write but not read.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return errno;
    }
    const int flushed = ::fdatasync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return flushed != 0 ? flushed : closed;
}

// 0, or the errno of the flush of the folder itself, or of its whole file system.
int flushFolder(const QByteArray& folder, bool wholeFileSystem)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int flushed = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0 ? 0 : errno;
    ::close(fd);
    return flushed;
}

// For each temporary file, 0 once it is on the disk, or why it may not be. One syncfs for each
// file system they are on, or each file on its own when there are only a few.
std::vector<int> flushAll(const std::vector<QByteArray>& temporaries)
{
    std::vector<int> errors(temporaries.size(), 0);
    if (temporaries.size() <= FewFiles) {
        std::transform(temporaries.begin(), temporaries.end(), errors.begin(), flushFile);
        return errors;
    }
    std::map<dev_t, int> flushedFileSystems;
    std::map<QByteArray, int> folderErrors;  // a round's files are mostly in one folder
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        const QByteArray folder = folderOf(temporaries[i]);
        auto [known, firstInFolder] = folderErrors.try_emplace(folder, 0);
        if (firstInFolder) {
            struct stat status {};
            if (::stat(folder.constData(), &status) != 0) {
                known->second = errno;
            } else {
                auto [at, first] = flushedFileSystems.try_emplace(status.st_dev, 0);
                if (first) {
                    at->second = flushFolder(folder, true);
                }
                known->second = at->second;
            }
        }
        errors[i] = known->second;
    }
    return errors;
}

// The name cut to `room` bytes, where a target's own name leaves a temporary no room for its
// suffix, and never inside a UTF-8 character.
QByteArray nameWithin(QByteArray name, qsizetype room)
{
    if (name.size() <= room) {
        return name;
    }
    qsizetype end = std::max<qsizetype>(room, 0);
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    name.truncate(end);
    return name;
}

}  // namespace

WriteResult writeFileAtomically(const QString& name, QByteArrayView bytes)
{
    const SaveTargetCheck target = checkSaveTarget(name);
    TINTORA_TRY(target);
    std::optional<WriteResult> settled;
    AtomicWriter writer([&](int, const WriteResult& written) { settled = written; });
    TINTORA_TRY(writer.stage(0, target.value(), bytes));
    writer.finish();
    return settled.value_or(WriteResult());
}

AtomicWriter::AtomicWriter(Settled settled, Stop stop) : m_settled(std::move(settled)), m_stop(std::move(stop)) {}

AtomicWriter::~AtomicWriter()
{
    discard();
}

QByteArray AtomicWriter::temporaryNameFor(const QByteArray& target)
{
    const QFileInfo info(QFile::decodeName(target));
    unsigned n;
    {
        const std::lock_guard lock(m_mutex);
        n = ++m_counter;
    }
    // Hidden, and named after its target and this process, so a stray one explains itself.
    static const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray suffix = ".tintora-" + pid + "-" + QByteArray::number(n);
    return QFile::encodeName(info.absolutePath()) + "/." + nameWithin(QFile::encodeName(info.fileName()), NAME_MAX - 1 - suffix.size())
           + suffix;
}

WriteResult AtomicWriter::stage(int id, const SaveTarget& target, QByteArrayView bytes)
{
    return stage(id, target, bytes.size(), [&](int fd) { return writeAll(fd, bytes, target); });
}

WriteResult AtomicWriter::stage(int id, const SaveTarget& target, QByteArrayView bytes, const Content& check)
{
    return stage(id, target, bytes.size(), [&](int fd) -> WriteResult {
        TINTORA_TRY(writeAll(fd, bytes, target));
        return check(fd);
    });
}

WriteResult AtomicWriter::stage(int id, const SaveTarget& target, qint64 bytes, const Content& write)
{
    const QByteArray temporary = temporaryNameFor(QFile::encodeName(target.path));
    // Readable too, so that what was written can be read back before it replaces anything.
    const int fd = ::open(temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        const bool folderRefuses = error == EACCES || error == EPERM || error == EROFS;
        return PictureFault{folderRefuses ? PictureFaultKind::FolderNotWritable : PictureFaultKind::CreateFailed,
                            target.name, systemError(error)};
    }
    {
        // Known before any byte is written, so that an interrupt finds and removes it.
        const std::lock_guard lock(m_mutex);
        m_writing.push_back(temporary);
    }
    WriteResult written = target.replaced ? keepAsReplaced(fd, target) : WriteResult();
    if (written) {
        written = write(fd);
    }
    if (::close(fd) != 0 && written) {
        written = writeFault(target, errno);
    }
    std::vector<Staged> dueRound;
    {
        const std::lock_guard lock(m_mutex);
        std::erase(m_writing, temporary);
        if (!written) {
            ::unlink(temporary.constData());
            return written;
        }
        if (m_staged.empty()) {
            m_roundStart = std::chrono::steady_clock::now();
        }
        m_staged.push_back({id, temporary, target});
        m_stagedBytes += bytes;
        if (roundIsDue()) {
            dueRound.swap(m_staged);
            m_stagedBytes = 0;
        }
    }
    if (!dueRound.empty()) {
        commit(std::move(dueRound));
    }
    return {};
}

bool AtomicWriter::roundIsDue() const
{
    return m_stagedBytes >= RoundBytes || std::chrono::steady_clock::now() - m_roundStart >= RoundTime;
}

void AtomicWriter::settle(const Staged& staged, const WriteResult& written)
{
    if (!written) {
        ::unlink(staged.temporary.constData());
    }
    m_settled(staged.id, written);
}

// Flushed together, then renamed one by one, then the renames made durable by flushing their
// folders; only then is a file told to be in place.
void AtomicWriter::commit(std::vector<Staged> round)
{
    const std::lock_guard commitLock(m_commitMutex);
    std::vector<QByteArray> temporaries;
    for (const Staged& s : round) {
        temporaries.push_back(s.temporary);
    }
    const std::vector<int> flushErrors = flushAll(temporaries);
    std::vector<const Staged*> renamed;
    for (std::size_t i = 0; i < round.size(); ++i) {
        const Staged& s = round[i];
        if (m_stop && m_stop()) {
            ::unlink(s.temporary.constData());
            continue;
        }
        if (flushErrors[i] != 0) {
            settle(s, writeFault(s.target, flushErrors[i]));
            continue;
        }
        if (const WriteResult placed = renameIntoPlace(s); !placed) {
            settle(s, placed);
            continue;
        }
        renamed.push_back(&s);
    }
    std::map<QByteArray, int> folderErrors;
    for (const Staged* s : renamed) {
        const QByteArray folder = folderOf(QFile::encodeName(s->target.path));
        auto [at, first] = folderErrors.try_emplace(folder, 0);
        if (first) {
            at->second = flushFolder(folder, false);
        }
        if (at->second != 0) {
            m_settled(s->id, PictureFault{PictureFaultKind::WriteFailed, s->target.name,
                                          QStringLiteral("it was replaced, but its folder could not be flushed: %1")
                                              .arg(systemError(at->second))});
            continue;
        }
        m_settled(s->id, WriteResult());
    }
}

// A new file takes its name only while nothing has it, which the rename itself tells without a
// look beforehand; whatever took the name meanwhile is checked as a replaced file would be.
WriteResult AtomicWriter::renameIntoPlace(const Staged& staged)
{
    const QByteArray target = QFile::encodeName(staged.target.path);
    if (!staged.target.replaced) {
        if (::renameat2(AT_FDCWD, staged.temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            return {};
        }
        // EINVAL, ENOSYS: a file system or kernel that cannot rename so; it goes the checked way too.
        if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
            return writeFault(staged.target, errno);
        }
    }
    TINTORA_TRY(recheckSaveTarget(staged.target));
    if (::rename(staged.temporary.constData(), target.constData()) != 0) {
        return writeFault(staged.target, errno);
    }
    return {};
}

void AtomicWriter::finish()
{
    std::vector<Staged> round;
    {
        const std::lock_guard lock(m_mutex);
        round.swap(m_staged);
        m_stagedBytes = 0;
    }
    if (!round.empty()) {
        commit(std::move(round));
    }
}

void AtomicWriter::discard()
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
