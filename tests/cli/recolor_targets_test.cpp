// What `tintora recolor` may replace when it writes: what the window's save may, no more; a
// link's target rather than the link; and the replaced file's permissions kept.

#include "platform/picture_file.h"
#include "tintora_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tintora::test {
namespace {

// Puts obstacles where recolor is to write, runs it, and checks its messages as well as what is
// left on disk. Obstacles are a named pipe, files without write permission, and symbolic links to
// other files or to an input. Tiles are half A and half B, and the recipe swaps the two, so a look
// at two corners tells a recolored tile from an untouched one. Folder listings show that no
// temporary file stays behind.
const ColorValue A = makeColor(170, 60, 40);
const ColorValue B = makeColor(200, 190, 170);
// Both rules must match the original color. Applied one after the other, A would become B and then
// A again, and isSwapped() would fail.
const QByteArray Swap = "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n";

// A tile 32 pixels wide gets 16 columns of each color, so the swap changes every pixel.
ColorValue halves(int x, int)
{
    return x < 16 ? A : B;
}

class RecolorTargetsTest : public ::testing::Test {
protected:
    // The folders must exist before the program runs, because tests place pipes, links and files
    // in them first. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        writeText(path("swap.txt"), Swap);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("elsewhere"));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // For the POSIX calls. The returned array lives until the end of the full expression, so
    // constData() on it is valid for the duration of the call.
    QByteArray native(const QString& name) const { return QFile::encodeName(path(name)); }
    ProcessRun recolor(const QStringList& arguments) { return runTintora(QStringList{"recolor"} + arguments, m_dir.path()); }
    void writeTile(const QString& name) { ASSERT_TRUE(savePictureFile(pictureOf(32, 32, halves), path(name)).ok()); }
    // False too when the file cannot be loaded. Corner (0, 0) starts as A and (31, 31) as B, so an
    // untouched tile also gives false.
    bool isSwapped(const QString& name) const
    {
        const PictureLoad load = loadPictureFile(path(name));
        return load.ok() && pixelOf(*load, 0, 0) == B && pixelOf(*load, 31, 31) == A;
    }
    QByteArray bytesOf(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // lstat() does not follow links, so a link that was replaced by a plain file shows up. On
    // failure the zeroed status matches no file type or mode the tests expect.
    struct stat linkStatus(const QString& name) const
    {
        struct stat st {};
        EXPECT_EQ(::lstat(native(name).constData(), &st), 0) << name.toStdString();
        return st;
    }

    QTemporaryDir m_dir;
};

TEST_F(RecolorTargetsTest, AnOutputFolderIsNeverWrittenOverWhereTheWindowWouldNotSave)
{
    writeTile("p.bmp");
    writeTile("pg.bmp");
    // Opening a pipe for writing can block until somebody reads from it, so the program has to
    // look at the file's type before it opens the output.
    ASSERT_EQ(::mkfifo(native("out/p.bmp").constData(), 0644), 0);
    writeText(path("out/pg.bmp"), "kept");
    // Renaming a new file over this one needs write permission on the folder only, so the file's
    // own mode has to be looked at.
    ASSERT_EQ(::chmod(native("out/pg.bmp").constData(), 0444), 0);

    // Refused whoever runs it: the window does not replace a file that nobody may write.
    const ProcessRun run = recolor({"swap.txt", "p.bmp", "pg.bmp", "-o", "out"});
    // Both refusals are reported in one run, so the first failure does not stop the second file.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/p.bmp\": it is a named pipe.\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/pg.bmp\": the file is write-protected (permission denied).\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("files recolored: 0, pixels changed: 0, files failed: 2\n")) << run.err.toStdString();
    EXPECT_TRUE(S_ISFIFO(linkStatus("out/p.bmp").st_mode));
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    EXPECT_EQ(linkStatus("out/pg.bmp").st_mode & 07777, 0444u);
    EXPECT_EQ(bytesOf("out/pg.bmp"), "kept");
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"p.bmp", "pg.bmp"}));
}

// Covers an output reached through a link and a plain one. Both start unswapped, so isSwapped()
// proves that they were written.
TEST_F(RecolorTargetsTest, AnOutputReplacesALinksTargetAndKeepsTheReplacedFilesMode)
{
    writeTile("x.bmp");
    writeTile("own.bmp");
    writeTile("elsewhere/x.bmp");
    ASSERT_EQ(::chmod(native("elsewhere/x.bmp").constData(), 0640), 0);
    // A relative target is resolved from the link's own folder, out, hence the leading "../".
    ASSERT_EQ(::symlink("../elsewhere/x.bmp", native("out/x.bmp").constData()), 0);
    writeTile("out/own.bmp");
    ASSERT_EQ(::chmod(native("out/own.bmp").constData(), 0600), 0);

    const ProcessRun run = recolor({"swap.txt", "x.bmp", "own.bmp", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(S_ISLNK(linkStatus("out/x.bmp").st_mode));
    EXPECT_TRUE(isSwapped("elsewhere/x.bmp"));
    // 0640 and 0600 both differ from 0644, the usual mode of a new file under umask 022, so a mode
    // that was not carried over is noticed.
    EXPECT_EQ(linkStatus("elsewhere/x.bmp").st_mode & 07777, 0640u);
    EXPECT_EQ(linkStatus("out/own.bmp").st_mode & 07777, 0600u);
    EXPECT_TRUE(isSwapped("out/own.bmp"));
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"own.bmp", "x.bmp"}));
    EXPECT_EQ(entriesOf(path("elsewhere")), QStringList{"x.bmp"});
}

// The paths a.bmp and out/a.bmp differ but lead to one file, so comparing names would not find the
// clash. Without --in-place the input must stay as it was.
TEST_F(RecolorTargetsTest, AnOutputLinkToAnInputIsThatInput)
{
    writeTile("a.bmp");
    const QByteArray before = bytesOf("a.bmp");
    ASSERT_EQ(::symlink("../a.bmp", native("out/a.bmp").constData()), 0);

    const ProcessRun run = recolor({"swap.txt", "a.bmp", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/a.bmp\": it is one of the input files.\n"))
        << run.err.toStdString();
    EXPECT_EQ(bytesOf("a.bmp"), before);
}

TEST_F(RecolorTargetsTest, InPlaceRefusesAFileNobodyMayWrite)
{
    writeTile("ro.bmp");
    ASSERT_EQ(::chmod(native("ro.bmp").constData(), 0444), 0);
    const QByteArray before = bytesOf("ro.bmp");

    const ProcessRun run = recolor({"swap.txt", "ro.bmp", "--in-place"});
    EXPECT_EQ(run.exitCode, 1);
    // The message gives the name with its folder, although the argument was plain "ro.bmp".
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"./ro.bmp\": the file is write-protected (permission denied).\n"))
        << run.err.toStdString();
    EXPECT_EQ(bytesOf("ro.bmp"), before);
    EXPECT_EQ(linkStatus("ro.bmp").st_mode & 07777, 0444u);
}

TEST_F(RecolorTargetsTest, InPlaceOnALinkReplacesItsTargetAndKeepsTheLink)
{
    writeTile("elsewhere/a.bmp");
    ASSERT_EQ(::chmod(native("elsewhere/a.bmp").constData(), 0640), 0);
    ASSERT_EQ(::symlink("elsewhere/a.bmp", native("link.bmp").constData()), 0);

    const ProcessRun run = recolor({"swap.txt", "link.bmp", "--in-place"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 32 x 32 pixels, and each of them is either A or B.
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 1024, files failed: 0\n");
    // The link must still be a link, while the new content and the old mode are found at its
    // target.
    EXPECT_TRUE(S_ISLNK(linkStatus("link.bmp").st_mode));
    EXPECT_TRUE(isSwapped("elsewhere/a.bmp"));
    EXPECT_EQ(linkStatus("elsewhere/a.bmp").st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(path("elsewhere")), QStringList{"a.bmp"});
}

}  // namespace
}  // namespace tintora::test
