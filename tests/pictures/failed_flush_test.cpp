// A flush that fails must fail the write before anything is replaced. The disk's flushes are
// made to fail by this test program's own fdatasync, syncfs and fsync, which stand in for the
// system's in this program only, while a case asks them to.

#include "pictures/atomic_write.h"

#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Makes a chosen kind of flush fail and checks that the save reports it and leaves no temporary
// file behind. The replaced system functions all go through flushOrFail, which compares their kind
// with the shared g_failing and either fails with EIO or makes the real call. FailingFlush sets
// that switch for one scope, so files can be staged normally before the failure starts.
enum class Failing { None, Files, FileSystem, Folder };
std::atomic<Failing> g_failing{Failing::None};

// Fails as the system would, with -1 and errno set. Otherwise it goes straight to the kernel by
// number, because calling fdatasync or its like by name would land here again without end.
int flushOrFail(Failing which, long call, int fd)
{
    if (g_failing.load() == which) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(call, fd));
}

}  // namespace

extern "C" int fdatasync(int fd) { return flushOrFail(Failing::Files, SYS_fdatasync, fd); }
extern "C" int syncfs(int fd) { return flushOrFail(Failing::FileSystem, SYS_syncfs, fd); }
// Fails each fsync in the program while Folder is set, whatever the descriptor refers to.
extern "C" int fsync(int fd) { return flushOrFail(Failing::Folder, SYS_fsync, fd); }

namespace tintora {
namespace {

using test::contentsOf;
using test::writeBytes;

// The destructor resets the switch even when an ASSERT leaves the test early. It goes back to None
// and not to the former value, so two of these must not be nested.
class FailingFlush {
public:
    explicit FailingFlush(Failing which) { g_failing = which; }
    ~FailingFlush() { g_failing = Failing::None; }
};

QStringList entriesOf(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(FailedFlushTest, AFileThatIsNotOnTheDiskReplacesNothing)
{
    // One file is flushed on its own, many by their file system.
    for (const auto& [failing, files] : {std::pair{Failing::Files, 1}, std::pair{Failing::FileSystem, 20}}) {
        SCOPED_TRACE(files);
        QTemporaryDir dir;
        // Declared outside the block because the writer's callback refers to it and must not
        // outlive it.
        std::map<int, WriteResult> settled;
        {
            AtomicWriter writer([&](int id, const WriteResult& written) { settled.emplace(id, written); });
            for (int i = 0; i < files; ++i) {
                const QString name = dir.filePath(QStringLiteral("%1.bmp").arg(i));
                writeBytes(name, "old");
                ASSERT_TRUE(writer.stage(i, *checkSaveTarget(name), "new").ok());
            }
            // Created after staging, so only finish meets the failure, and after the writer, so it
            // is destroyed first and the writer's own destruction runs with working flushes.
            const FailingFlush failingFlush(failing);
            writer.finish();
        }
        ASSERT_EQ(settled.size(), static_cast<std::size_t>(files));
        for (const auto& [id, written] : settled) {
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.fault().kind, PictureFaultKind::WriteFailed);
            EXPECT_EQ(written.fault().detail, QString::fromLocal8Bit(std::strerror(EIO)));
            EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("%1.bmp").arg(id))), "old");
        }
        EXPECT_EQ(entriesOf(dir).size(), files) << "a temporary file was left";
    }
}

TEST(FailedFlushTest, ARenameThatIsNotOnTheDiskIsReported)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kept.bmp"));
    writeBytes(name, "old");
    // A single file's bytes are flushed with fdatasync, which still works here, so the failure
    // comes from the folder's fsync. The test therefore asks for a reported fault and a clean
    // folder, and does not check which content kept.bmp holds.
    const FailingFlush failingFlush(Failing::Folder);
    const WriteResult written = writeFileAtomically(name, "new");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.fault().kind, PictureFaultKind::WriteFailed);
    EXPECT_TRUE(written.fault().detail.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << written.fault().detail.toStdString();
    EXPECT_EQ(entriesOf(dir), QStringList{"kept.bmp"});
}

}  // namespace
}  // namespace tintora
