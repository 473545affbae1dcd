// The one atomic write: what it keeps of the file it replaces, what it refuses to replace even
// when the refusal comes only after the file was staged, and where a batch stops.

#include "pictures/atomic_write.h"

#include "support/file_contents.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tintora {
namespace {

using test::contentsOf;
using test::writeBytes;

// Writes over real files in a temporary folder, some in one call through writeFileAtomically(),
// some staged with an AtomicWriter. The staged tests follow one path: checkSaveTarget() looks at
// the target, stage() takes that check with the new bytes, and a later stage() or finish() renames
// and reports to the callback by id. What happens between staging and renaming decides the result.
// The folder is then listed with hidden and special entries, so a temporary file left behind would
// show up beside the expected names.
class AtomicWriteTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The path as the bytes the file system uses, which is what the POSIX calls take.
    QByteArray native(const QString& name) const { return QFile::encodeName(path(name)); }
    // Uses lstat(), so a symbolic link is reported as itself and not as the file it points to. If
    // the call fails, the test is marked failed but goes on with an all-zero status.
    struct stat linkStatus(const QString& name) const
    {
        struct stat status {};
        EXPECT_EQ(::lstat(native(name).constData(), &status), 0) << name.toStdString();
        return status;
    }
    // Without QDir::System, Qt leaves out pipes and links to nothing, both of which these tests
    // create; without QDir::Hidden, a temporary file whose name starts with a dot would go unseen.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

    QTemporaryDir m_dir;
};

TEST_F(AtomicWriteTest, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (!test::runningAsRoot()) {
        GTEST_SKIP() << "only root may give a file to someone else";
    }
    // Any id but root's own does: a new file made by this root process would belong to 0, so the
    // checks below fail unless the owner and group are carried over.
    constexpr unsigned Nobody = 65534;
    writeBytes(path("theirs.bmp"), "old");
    ASSERT_EQ(::chown(native("theirs.bmp").constData(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(native("theirs.bmp").constData(), 0640), 0);

    ASSERT_TRUE(writeFileAtomically(path("theirs.bmp"), "new").ok());
    const struct stat status = linkStatus("theirs.bmp");
    EXPECT_EQ(status.st_uid, Nobody);
    EXPECT_EQ(status.st_gid, Nobody);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(contentsOf(path("theirs.bmp")), "new");
}

TEST_F(AtomicWriteTest, AModeEvenItsOwnerMayNotReadIsKeptExactly)
{
    writeBytes(path("odd.bmp"), "old");
    ASSERT_EQ(::chmod(native("odd.bmp").constData(), 0200), 0);
    ASSERT_TRUE(writeFileAtomically(path("odd.bmp"), "new").ok());
    // The content is not read back here: with mode 0200, a test that does not run as root could
    // not open the file.
    EXPECT_EQ(linkStatus("odd.bmp").st_mode & 07777, 0200u);
}

// A name as long as a folder takes, in one-byte and in two-byte characters: the temporary file's
// name is cut to fit, and the file is written under its own name.
TEST_F(AtomicWriteTest, ANameAsLongAsTheFolderTakesIsWritten)
{
    // Both names come to 255 bytes: 251 + 4 for the first, and 125 * 2 + 5 for the second, which
    // has only 130 characters. A cut counted in characters would pass the first and fail the
    // second.
    for (const QString& name : {QString(251, 'L') + ".bmp", QString(125, QChar(0xE9)) + "x.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        // Holds only where file names are encoded as UTF-8, in which U+00E9 takes two bytes.
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const WriteResult written = writeFileAtomically(path(name), "new");
        ASSERT_TRUE(written.ok()) << saveFaultText(written.fault()).toStdString();
        EXPECT_EQ(contentsOf(path(name)), "new");
        // Removed so that the folder must now be empty; whatever is still listed is a leftover of
        // the write.
        EXPECT_TRUE(QFile::remove(path(name)));
        EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
    }
}

TEST_F(AtomicWriteTest, ALinkToNothingIsRefusedAndKept)
{
    ASSERT_EQ(::symlink("nowhere.bmp", native("dangling.bmp").constData()), 0);
    const WriteResult written = writeFileAtomically(path("dangling.bmp"), "new");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.fault().kind, PictureFaultKind::DanglingLink);
    EXPECT_EQ(saveFaultText(written.fault()),
              QStringLiteral("Cannot save \"%1\": it is a symbolic link to a file that does not exist.").arg(path("dangling.bmp")));
    EXPECT_TRUE(S_ISLNK(linkStatus("dangling.bmp").st_mode));
    // One entry means that the write neither created nowhere.bmp through the link nor left its
    // temporary file.
    EXPECT_EQ(entries(), QStringList{"dangling.bmp"});
}

// Staged while the target was fine, then changed before its rename: the change wins.
TEST_F(AtomicWriteTest, ATargetChangedAfterItWasStagedIsNotReplaced)
{
    struct Case {
        const char* what;
        // Runs between stage() and finish(), on the target's encoded path.
        std::function<void(const QByteArray& target)> change;
        PictureFaultKind kind;
    };
    const std::vector<Case> cases = {
        {"made write-protected", [](const QByteArray& t) { ::chmod(t.constData(), 0444); }, PictureFaultKind::WriteProtected},
        {"swapped for a pipe", [](const QByteArray& t) { ::unlink(t.constData()); ::mkfifo(t.constData(), 0644); },
         PictureFaultKind::NotRegularFile},
        {"swapped for a link", [](const QByteArray& t) { ::unlink(t.constData()); ::symlink("/etc/hostname", t.constData()); },
         PictureFaultKind::WriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(native("target.bmp").constData());
        // Each round needs a fresh regular file, as the one before left a read-only file or a pipe
        // under this name. In the first round there is nothing to unlink, and that failure is
        // ignored.
        writeBytes(path("target.bmp"), "old");
        const SaveTargetCheck target = checkSaveTarget(path("target.bmp"));
        ASSERT_TRUE(target.ok());
        std::map<int, WriteResult> settled;
        // The callback writes into settled by reference, so settled is declared before the writer
        // and outlives it.
        AtomicWriter writer([&](int id, const WriteResult& written) { settled.emplace(id, written); });
        ASSERT_TRUE(writer.stage(1, *target, "new").ok());
        c.change(native("target.bmp"));
        // stage() has already succeeded, so the refusal can reach the test only through the
        // callback, during this call.
        writer.finish();
        ASSERT_EQ(settled.count(1), 1u);
        ASSERT_FALSE(settled.at(1).ok());
        EXPECT_EQ(settled.at(1).fault().kind, c.kind) << saveFaultText(settled.at(1).fault()).toStdString();
        EXPECT_EQ(entries(), QStringList{"target.bmp"});
    }
    // The link case stands last in the list, so its link is what the loop leaves behind; a case
    // added after it would break this check.
    EXPECT_TRUE(S_ISLNK(linkStatus("target.bmp").st_mode));
}

// Staged as a new file, and then something took its name: that is checked as a replaced file
// would be, never renamed over unseen.
TEST_F(AtomicWriteTest, ANameTakenAfterANewFileWasStagedIsCheckedFirst)
{
    struct Case {
        const char* what;
        std::function<void(const QByteArray& target)> take;
        std::optional<PictureFaultKind> kind;  // nothing: replaced
    };
    const std::vector<Case> cases = {
        {"by a write-protected file", [](const QByteArray& t) { writeBytes(QFile::decodeName(t), "theirs"); ::chmod(t.constData(), 0444); },
         PictureFaultKind::WriteProtected},
        {"by a folder", [](const QByteArray& t) { ::mkdir(t.constData(), 0755); }, PictureFaultKind::Folder},
        {"by a pipe", [](const QByteArray& t) { ::mkfifo(t.constData(), 0644); }, PictureFaultKind::NotRegularFile},
        {"by a file that may be written", [](const QByteArray& t) { writeBytes(QFile::decodeName(t), "theirs"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Of the two removals that follow, rmdir clears the folder case and unlink the others. The
        // one that does not fit fails without effect.
        const QString name = path(QStringLiteral("new.bmp"));
        ::rmdir(native("new.bmp").constData());
        ::unlink(native("new.bmp").constData());
        const SaveTargetCheck target = checkSaveTarget(name);
        ASSERT_TRUE(target.ok());
        // The check found nothing under this name, so the writer is told of a new file and not of
        // a replacement.
        ASSERT_FALSE(target->replaced);
        std::map<int, WriteResult> settled;
        AtomicWriter writer([&](int id, const WriteResult& written) { settled.emplace(id, written); });
        ASSERT_TRUE(writer.stage(1, *target, "new").ok());
        c.take(native("new.bmp"));
        writer.finish();
        ASSERT_EQ(settled.count(1), 1u);
        EXPECT_EQ(entries(), QStringList{"new.bmp"});
        if (!c.kind) {
            EXPECT_TRUE(settled.at(1).ok());
            EXPECT_EQ(contentsOf(name), "new");
            continue;
        }
        ASSERT_FALSE(settled.at(1).ok());
        EXPECT_EQ(settled.at(1).fault().kind, *c.kind) << saveFaultText(settled.at(1).fault()).toStdString();
        // For a folder or a pipe the first half is false and contentsOf() is not called, which
        // matters because opening a pipe that has no writer can block. For the write-protected
        // file, the content decides.
        EXPECT_FALSE(S_ISREG(linkStatus("new.bmp").st_mode) && contentsOf(name) == "new");
    }
}

TEST_F(AtomicWriteTest, AStopBeforeARenameKeepsWhatWasRenamedAndRemovesTheRest)
{
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        writeBytes(path(name), "old");
    }
    // Counts the questions to the stop function, which answers no the first time and yes from the
    // second on. So the rename of a.bmp goes ahead and the one of b.bmp does not.
    int asked = 0;
    std::vector<int> written;
    AtomicWriter writer([&](int id, const WriteResult& result) { if (result) written.push_back(id); },
                        [&] { return ++asked > 1; });
    int id = 0;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        ASSERT_TRUE(writer.stage(id++, *checkSaveTarget(path(name)), "new").ok());
    }
    writer.finish();
    // The callback notes successes only, so this does not say whether ids 1 and 2 were reported as
    // failed or not at all.
    EXPECT_EQ(written, std::vector<int>{0});
    EXPECT_EQ(contentsOf(path("a.bmp")), "new");
    EXPECT_EQ(contentsOf(path("b.bmp")), "old");
    EXPECT_EQ(contentsOf(path("c.bmp")), "old");
    // The staged copies of b.bmp and c.bmp must be gone too, though they were never renamed.
    EXPECT_EQ(entries(), (QStringList{"a.bmp", "b.bmp", "c.bmp"}));
}

// Files staged a while ago are committed by the next stage, not held back until the end.
TEST_F(AtomicWriteTest, ARoundIsCommittedOnceItIsOld)
{
    writeBytes(path("a.bmp"), "old");
    writeBytes(path("b.bmp"), "old");
    std::vector<int> written;
    AtomicWriter writer([&](int id, const WriteResult& result) { if (result) written.push_back(id); });
    ASSERT_TRUE(writer.stage(0, *checkSaveTarget(path("a.bmp")), "new").ok());
    EXPECT_TRUE(written.empty());
    // Has to outlast the age at which the writer commits a round; if that limit is raised past
    // 1100 ms, this sleep must grow with it.
    QThread::msleep(1100);
    ASSERT_TRUE(writer.stage(1, *checkSaveTarget(path("b.bmp")), "new").ok());
    // The late stage commits its own file along with the old one, in the order of staging, and
    // finish() has not been called.
    EXPECT_EQ(written, (std::vector<int>{0, 1}));
    EXPECT_EQ(contentsOf(path("a.bmp")), "new");
}

}  // namespace
}  // namespace tintora
