/*
 * Lists a prepared folder by files and by directories and compares the names with fixed lists and
 * with QDir's own answer. The fixture fills a temporary folder with visible and hidden entries,
 * links and a pipe, so each test sees both what must be listed and what must be left out.
 */
#include "platform/directory_entries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <unistd.h>

namespace tintora {
namespace {

// Puts the names in a fixed order, so the comparisons do not depend on the order in which
// entryNames gives them.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Every kind of entry that a folder may hold, and which of them each kind of list shows.
class DirectoryEntriesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"plain.bmp", ".hidden.bmp", "Ünïcode.bmp"})
            ASSERT_TRUE(QFile(path(name)).open(QIODevice::WriteOnly));
        for (const char* name : {"sub", ".hiddensub"})
            ASSERT_TRUE(QDir(m_dir.path()).mkdir(name));
        ASSERT_TRUE(QFile::link(path("plain.bmp"), path("to_file.bmp")));
        ASSERT_TRUE(QFile::link(path("sub"), path("to_sub")));
        // The link is created although its target does not exist; followed, it is neither file nor
        // directory, so both lists omit it.
        ASSERT_TRUE(QFile::link(path("nowhere"), path("broken.bmp")));
        // Named like a picture, but a pipe is no regular file, so the name alone must not get it
        // listed.
        ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.bmp")).constData(), 0644), 0);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

TEST_F(DirectoryEntriesTest, ListsVisibleRegularFilesOrDirectoriesFollowingLinks)
{
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::File)),
              (QStringList{"plain.bmp", "to_file.bmp", QString::fromUtf8("Ünïcode.bmp")}));
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::Directory)), (QStringList{"sub", "to_sub"}));
}

TEST_F(DirectoryEntriesTest, ListsWhatQDirLists)
{
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::File)), QDir(m_dir.path()).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::Directory)),
              QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
}

TEST_F(DirectoryEntriesTest, ANameThatIsNoValidTextIsLeftOutAsQDirLeavesItOut)
{
    // Latin-1 "café.bmp": its bytes are no UTF-8, so no QString carries them back to the file.
    const QByteArray latin1 = QFile::encodeName(m_dir.path()) + "/caf\xe9.bmp";
    QFile file;
    // Creates the file through fopen, which takes the raw bytes that a QString name could not
    // carry. AutoCloseHandle makes close() close the C stream too.
    ASSERT_TRUE(file.open(::fopen(latin1.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.close();
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::File)),
              (QStringList{"plain.bmp", "to_file.bmp", QString::fromUtf8("Ünïcode.bmp")}));
    EXPECT_EQ(sorted(entryNames(m_dir.path(), EntryKind::File)), QDir(m_dir.path()).entryList(QDir::Files, QDir::Name));
}

TEST_F(DirectoryEntriesTest, AMissingOrUnreadableDirectoryHasNone)
{
    EXPECT_TRUE(entryNames(path("nowhere"), EntryKind::File).isEmpty());
    // An existing path that is a file, not a folder, also gives an empty list.
    EXPECT_TRUE(entryNames(path("plain.bmp"), EntryKind::Directory).isEmpty());
}

}  // namespace
}  // namespace tintora
