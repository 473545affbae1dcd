// What loading and saving do with names that lead to something other than a plain picture
// file, and that each refusal names its real cause.

#include "pictures/picture_file.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace tintora {
namespace {

using Kind = PictureFaultKind;

using test::runningAsRoot;

QImage tile()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    return picture;
}

std::optional<PictureFault> loadFault(const QString& name)
{
    const PictureLoad load = loadPictureFile(name);
    return load ? std::nullopt : std::optional(load.fault());
}

std::optional<PictureFault> saveFault(const QString& name)
{
    const PictureSave save = savePictureFile(tile(), name);
    return save ? std::nullopt : std::optional(save.fault());
}

// Follows links, as stat does, so for a link this is the mode of its target. The mask drops the
// file type bits: a regular file's 0100640 becomes 0640. A failed stat is recorded but does not
// stop the test, and gives 0 from the zeroed struct.
unsigned modeOf(const QString& name)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0) << name.toStdString();
    return status.st_mode & 07777u;
}

// Uses lstat, unlike modeOf, so a link that leads to a pipe does not count as one; neither does a
// missing name.
bool isFifo(const QString& name)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(name).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

class PictureFileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::mkfifo("pipe", 0644), 0);
        ASSERT_TRUE(QFile::link("pipe", "link-to-pipe"));
        // The first link dangles until the second is made; from then on each leads to the other
        // and neither reaches a file.
        ASSERT_TRUE(QFile::link("loop-a", "loop-b"));
        ASSERT_TRUE(QFile::link("loop-b", "loop-a"));
        QFile text("notes.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("words");
    }

    test::TemporaryCurrentDir m_dir;
};

// 304 characters, over the 255 bytes that common Linux file systems allow for one name.
const QString TooLongName = QString(300, QLatin1Char('a')) + QStringLiteral(".bmp");

// The names the fixture's special files answer to, each with the fault it gives.
struct SpecialName {
    QString name;
    Kind kind;
    QString detail;
};

std::vector<SpecialName> specialNames()
{
    return {
        {"pipe", Kind::NotRegularFile, "a named pipe"},
        {"link-to-pipe", Kind::NotRegularFile, "a named pipe"},
        {"/dev/null", Kind::NotRegularFile, "a device"},
        {TooLongName, Kind::NameTooLong, {}},
        {"notes.txt/tile.bmp", Kind::NotInFolder, {}},
        {"loop-a", Kind::LinkLoop, {}},
    };
}

TEST_F(PictureFileSafetyTest, LoadRefusesWhatIsNoRegularFileWithoutOpeningItAndSaysWhatItIs)
{
    for (const SpecialName& c : specialNames()) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        // Opening a pipe for reading usually blocks until someone writes to it, so a load that
        // opened one before looking at its type would hang here instead of failing.
        const std::optional<PictureFault> fault = loadFault(c.name);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->kind, c.kind) << loadFaultText(*fault).toStdString();
        EXPECT_EQ(fault->detail, c.detail);
        EXPECT_EQ(fault->name, c.name);
    }
}

TEST_F(PictureFileSafetyTest, AFileInAFolderThatMayNotBeSearchedIsPermissionDenied)
{
    if (runningAsRoot()) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    ASSERT_TRUE(QDir().mkdir("locked"));
    // Saved while the folder can still be searched, so the later load meets a file that exists and
    // the refusal cannot be for a missing file.
    ASSERT_TRUE(savePictureFile(tile(), "locked/tile.bmp").ok());
    ASSERT_EQ(::chmod("locked", 0600), 0);  // readable, not searchable
    const std::optional<PictureFault> loaded = loadFault("locked/tile.bmp");
    const std::optional<PictureFault> saved = saveFault("locked/new.bmp");
    ::chmod("locked", 0755);
    // The mode was put back before this first chance to return early, as the temporary folder's
    // cleanup has to get into locked to empty it.
    ASSERT_TRUE(loaded && saved);
    EXPECT_EQ(loaded->kind, Kind::PathDenied) << loadFaultText(*loaded).toStdString();
    EXPECT_EQ(saved->kind, Kind::PathDenied) << saveFaultText(*saved).toStdString();
}

TEST_F(PictureFileSafetyTest, SaveRefusesSpecialFilesAndLeavesThemAsTheyWere)
{
    for (const SpecialName& c : specialNames()) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        const std::optional<PictureFault> fault = saveFault(c.name);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->kind, c.kind) << saveFaultText(*fault).toStdString();
        EXPECT_EQ(fault->detail, c.detail);
    }
    // A save that renamed a finished file over the given name would have put a plain file in place
    // of the pipe or the link, so the types are looked at again.
    EXPECT_TRUE(isFifo("pipe"));
    EXPECT_TRUE(QFileInfo("link-to-pipe").isSymLink());
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
}

TEST_F(PictureFileSafetyTest, AFileNobodyMayWriteIsRefusedEvenToRoot)
{
    QFile kept("kept.bmp");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("precious");
    kept.close();
    // No write bit is left for anyone. Root could open the file all the same, so the refusal has
    // to come from the mode bits and not from a failed open.
    ASSERT_EQ(::chmod("kept.bmp", 0444), 0);
    const std::optional<PictureFault> fault = saveFault("kept.bmp");
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->kind, Kind::WriteProtected);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious");
    EXPECT_EQ(modeOf("kept.bmp"), 0444u);
}

TEST_F(PictureFileSafetyTest, AReplacedFileKeepsItsModeBits)
{
    // Each mode keeps the owner's write bit, since a file without any is refused as
    // WriteProtected. 0200 also takes away reading, so the mode has to survive without the old
    // file being readable.
    for (const unsigned mode : {0600u, 0640u, 0664u, 0200u}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(savePictureFile(tile(), "kept.bmp").ok());
        ASSERT_EQ(::chmod("kept.bmp", mode), 0);
        ASSERT_TRUE(savePictureFile(tile(), "kept.bmp").ok());
        EXPECT_EQ(modeOf("kept.bmp"), mode);
    }
}

// Root saving a user's file gives it back to that user, as the mode is kept.
TEST_F(PictureFileSafetyTest, ASaveByRootKeepsTheReplacedFilesOwnerAndGroup)
{
    if (!runningAsRoot()) {
        GTEST_SKIP() << "only root may give a file to someone else";
    }
    constexpr unsigned Nobody = 65534;
    ASSERT_TRUE(savePictureFile(tile(), "theirs.bmp").ok());
    ASSERT_EQ(::chown("theirs.bmp", Nobody, Nobody), 0);
    // A file newly made by root belongs to root, so the ids below hold only if the save hands them
    // over to the new file or keeps the old one.
    ASSERT_TRUE(savePictureFile(tile(), "theirs.bmp").ok());
    struct stat status {};
    ASSERT_EQ(::stat("theirs.bmp", &status), 0);
    EXPECT_EQ(status.st_uid, Nobody);
    EXPECT_EQ(status.st_gid, Nobody);
}

TEST_F(PictureFileSafetyTest, ASymlinkIsFollowedItsTargetReplacedAndTheLinkKept)
{
    ASSERT_TRUE(savePictureFile(tile(), "target.bmp").ok());
    ASSERT_EQ(::chmod("target.bmp", 0640), 0);
    ASSERT_TRUE(QFile::link("target.bmp", "link.bmp"));
    // Unlike the tile's (10, 20, 30), so a red pixel in target.bmp shows that the second save went
    // through the link.
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(savePictureFile(red, "link.bmp").ok());
    EXPECT_TRUE(QFileInfo("link.bmp").isSymLink());
    EXPECT_EQ(loadPictureFile("target.bmp").valueOr({}).pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(modeOf("target.bmp"), 0640u);
}

}  // namespace
}  // namespace tintora
