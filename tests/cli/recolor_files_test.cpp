// `tintora recolor` and its files: one bad file among good ones, a bad recipe, outputs that
// would overwrite inputs or what the window would not replace, and an interrupt, none of which
// leaves a partial file behind.

#include "pictures/picture_file.h"
#include "tintora_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora::test {
namespace {

// These tests run `tintora recolor` as a process of its own in a temporary folder and judge it by
// exit code, messages and what the folders hold afterwards. Most inputs are small two-colored
// tiles, and the recipe swaps the two colors, so a finished output is told from an untouched one
// by its corners. Exact folder listings show that no temporary file was left. The interrupt tests
// watch the output folder to time their signal. A second fixture builds on the first and prepares
// output folders with links, pipes and protected files.
const ColorValue A = makeColor(170, 60, 40);
const ColorValue B = makeColor(200, 190, 170);
// The rules cross over, so each pixel may be changed only once: applied one after the other, they
// would turn A into B and back into A.
const QByteArray Swap = "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n";

// Sixteen columns of A, the rest B. In a tile 32 wide both halves are equal, and each pixel has a
// color that the recipe changes.
ColorValue halves(int x, int)
{
    return x < 16 ? A : B;
}

// Sets up the folder with the swap recipe in it. Commands run inside that folder, so inputs,
// outputs and messages use relative names.
class RecolorFilesTest : public ::testing::Test {
protected:
    void SetUp() override { writeText(path("swap.txt"), Swap); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    ProcessRun recolor(const QStringList& arguments) { return runTintora(QStringList{"recolor"} + arguments, m_dir.path()); }
    // A tile has 32 x 32 = 1024 pixels, all changed by the swap; the totals of changed pixels
    // expected below are multiples of that.
    void writeTile(const QString& name)
    {
        ASSERT_TRUE(savePictureFile(pictureOf(32, 32, halves), path(name)).ok());
    }
    // True when the file holds the swapped tile.
    bool isSwapped(const QString& name) const
    {
        // A file that is missing or cannot be read counts as not swapped; the pixels are looked at
        // only after ok().
        const PictureLoad load = loadPictureFile(path(name));
        // The first corner was A and the last was B, so a plain copy of the input fails both
        // comparisons.
        return load.ok() && pixelOf(*load, 0, 0) == B && pixelOf(*load, 31, 31) == A;
    }

    QTemporaryDir m_dir;
};

// The bad files stand between the two good ones, so c.bmp is written only if the run goes on after
// each failure.
TEST_F(RecolorFilesTest, AFileThatCannotBeReadIsNamedAndTheOthersAreWritten)
{
    writeTile("a.bmp");
    writeTile("c.bmp");
    // Starts with the two letters of a BMP, so it is the content after them that has to be found
    // bad.
    writeText(path("b.bmp"), "BM this is no picture");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.bmp")).constData(), 0600), 0);

    const ProcessRun run = recolor({"swap.txt", "a.bmp", "b.bmp", "missing.bmp", "pipe.bmp", "c.bmp", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot load \"b.bmp\": ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("tintora: Cannot load \"missing.bmp\": no such file.\n"));
    EXPECT_TRUE(run.err.contains("tintora: Cannot load \"pipe.bmp\": it is a named pipe.\n"));
    // Two tiles of 1024 pixels make 2048; the damaged, the missing and the pipe make three
    // failures.
    EXPECT_TRUE(run.err.endsWith("files recolored: 2, pixels changed: 2048, files failed: 3\n")) << run.err.toStdString();
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"a.bmp", "c.bmp"}));
    EXPECT_TRUE(isSwapped("out/a.bmp"));
    EXPECT_TRUE(isSwapped("out/c.bmp"));
}

// A progressive JPEG of thousands of scans would keep a decoder busy for minutes, past the
// time limit and on after it: each is refused before it is decoded, and the tiles go on.
TEST_F(RecolorFilesTest, JpegsOfAbsurdlyManyScansAreRefusedUndecoded)
{
    // Twelve of these come before the one good tile with only two jobs, so a decoder stuck on them
    // would keep both workers from reaching it.
    const QByteArray hostile = jpegOfManyScans(64, 64, 20000);
    QStringList arguments{"swap.txt"};
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("scans%1.jpg").arg(i);
        writeText(path(name), hostile);
        arguments << name;
    }
    writeTile("a.bmp");
    const ProcessRun run = recolor(arguments + QStringList{"a.bmp", "--jobs", "2", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    // Counted rather than merely found: each of the twelve files needs its own message.
    EXPECT_EQ(run.err.count("the file is damaged (more than 1000 JPEG scans)."), 12) << run.err.toStdString();
    EXPECT_TRUE(isSwapped("out/a.bmp"));
    EXPECT_EQ(entriesOf(path("out")), QStringList{"a.bmp"});
}

// A system that gives no thread at all: a clear message and exit 1, never an abort.
TEST_F(RecolorFilesTest, NoThreadToBeHadIsSaidAndNothingIsWritten)
{
    // Root is not bound by RLIMIT_NPROC, so the threads would start and the test would prove
    // nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root is held to no limit on processes";
    }
    writeTile("a.bmp");
    QProcess process;
    // Runs in the child between fork and exec, so the limit holds for the program and not for the
    // test. A limit of 1 is already used up by the process itself, so no further thread can start.
    process.setChildProcessModifier([] {
        const rlimit none{1, 1};
        ::setrlimit(RLIMIT_NPROC, &none);
    });
    startTintora(process, {"recolor", "swap.txt", "a.bmp", "--jobs", "100", "-o", "out"}, m_dir.path());
    ASSERT_TRUE(process.waitForFinished(60000));
    // An exception that nobody catches would end in abort(), which Qt reports as a crash and not
    // as a normal exit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.startsWith("tintora: cannot start a worker thread (")) << err.toStdString();
    EXPECT_TRUE(entriesOf(path("out")).isEmpty());
}

// A PNG cut short is told once, in Tintora's words: libpng prints nothing of its own.
TEST_F(RecolorFilesTest, APngCutShortIsToldInOneLine)
{
    ASSERT_TRUE(pictureOf(64, 64, halves).save(path("whole.png"), "PNG"));
    QFile whole(path("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A PNG ends with an IEND chunk of 12 bytes, so losing 30 takes that chunk and 18 bytes before
    // it.
    writeText(path("cut.png"), whole.readAll().chopped(30));
    const ProcessRun run = recolor({"swap.txt", "cut.png", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    // Compares the whole error stream, so a single extra line from the library would fail the
    // test.
    EXPECT_EQ(run.err, "tintora: Cannot load \"cut.png\": the file is damaged (the file is cut short).\n"
                       "files recolored: 0, pixels changed: 0, files failed: 1\n");
}

TEST_F(RecolorFilesTest, ABadRecipeTouchesNothing)
{
    writeTile("a.bmp");
    writeText(path("bad.txt"), "tintora-recipe 1\n170,60,40 -> 200,190,170\n\n# fine so far\n1,2,3 -> 256,0,0\n");
    const QByteArray before = [&] { QFile f(path("a.bmp")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // With --in-place a recipe used too early would damage the input itself; with -o it would
    // leave an output folder.
    for (const QStringList& where : {QStringList{"-o", "out"}, QStringList{"--in-place"}}) {
        const ProcessRun run = recolor(QStringList{"bad.txt", "a.bmp"} + where);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "tintora: Cannot read the recipe \"bad.txt\": line 5: 256 is not a component (0 to 255).\n");
    }
    // A recipe that does not exist ends like a bad one, with exit 2, before a picture is touched.
    const ProcessRun newer = recolor({"missing.txt", "a.bmp", "-o", "out"});
    EXPECT_EQ(newer.exitCode, 2);
    writeText(path("newer.txt"), "tintora-recipe 2\n");
    EXPECT_EQ(recolor({"newer.txt", "a.bmp", "-o", "out"}).err,
              "tintora: Cannot read the recipe \"newer.txt\": line 1: recipe version 2 is newer than this Tintora reads (1).\n");

    // Checked after all the runs above: not even the empty folder may have been made.
    EXPECT_FALSE(QFileInfo::exists(path("out")));
    QFile after(path("a.bmp"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(RecolorFilesTest, AnOutputFolderThatCannotBeMadeIsNamedWithTheReason)
{
    writeTile("a.bmp");
    writeText(path("notes.txt"), "words");
    // notes.txt is a plain file, so no folder can be made beneath it. As no output could be
    // written at all, the run ends with 2 and not with the 1 of a single failed file.
    const ProcessRun run = recolor({"swap.txt", "a.bmp", "-o", "notes.txt/out"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tintora: Cannot save \"notes.txt/out\": the folder cannot be made (Not a directory).\n");
}

// "sub/.." is the folder that holds a.bmp, so its output would fall on the input. sub/b.bmp would
// be written one folder higher, where no input lies, and so may go ahead.
TEST_F(RecolorFilesTest, OutputOntoAnInputsOwnFolderNeverWritesOverIt)
{
    writeTile("a.bmp");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    writeTile("sub/b.bmp");
    const QByteArray before = [&] { QFile f(path("a.bmp")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    // The same folder named two ways; b.bmp goes there safely.
    const ProcessRun run = recolor({"swap.txt", "a.bmp", "sub/b.bmp", "-o", "sub/.."});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"sub/../a.bmp\": it is one of the input files.\n"))
        << run.err.toStdString();
    QFile after(path("a.bmp"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_TRUE(isSwapped("b.bmp"));
    // The new b.bmp is the only addition. It serves as an input of the next run, where it shares
    // its name with sub/b.bmp.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"a.bmp", "b.bmp", "sub", "swap.txt"}));

    // Two inputs with one name: the first takes it, the second is refused.
    const ProcessRun twice = recolor({"swap.txt", "a.bmp", "sub/b.bmp", "b.bmp", "-o", "out", "--jobs", "1"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains("tintora: Cannot save \"b.bmp\" as \"out/b.bmp\": \"sub/b.bmp\" is written there.\n"))
        << twice.err.toStdString();
}

// Of two inputs for one output the first named wins, however long it takes to read, and the
// message names the one refused.
TEST_F(RecolorFilesTest, OfTwoInputsForOneOutputTheFirstOnTheCommandLineWins)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("slow"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("quick"));
    // The products wrap around and scatter the bits, giving noise that a PNG can hardly compress.
    // That makes this file far slower to read and write than the small tile.
    const QImage slow = pictureOf(1500, 1500, [](int x, int y) {
        const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
        return makeColor(h & 255, (h >> 8) & 255, (h >> 16) & 255);
    });
    ASSERT_TRUE(slow.save(path("slow/t.png"), "PNG"));
    ASSERT_TRUE(pictureOf(32, 32, halves).save(path("quick/t.png"), "PNG"));

    // The order in which two workers finish can come out right by luck, so the race is run three
    // times.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Starts each round without an output, so the size checked at the end comes from this run.
        QDir(path("out")).removeRecursively();
        // Two jobs let the quick file be read while the slow one is still in work, which tempts
        // the run to give it the name.
        const ProcessRun run = recolor({"swap.txt", "slow/t.png", "quick/t.png", "-o", "out", "--jobs", "2"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("tintora: Cannot save \"quick/t.png\" as \"out/t.png\": \"slow/t.png\" is written there.\n"))
            << run.err.toStdString();
        // The size tells whose picture it is: 1500 x 1500 is the slow one, while the quick one is
        // 32 x 32.
        EXPECT_EQ(QImage(path("out/t.png")).size(), QSize(1500, 1500));
    }
}

// A folder can have a second name that no path comparison sees through: a bind mount.
TEST_F(RecolorFilesTest, OutputOntoABindMountOfAnInputsFolderNeverWritesOverIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may bind-mount a folder";
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("art"));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("view"));
    writeTile("art/a.bmp");
    const QByteArray before = [&] { QFile f(path("art/a.bmp")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Afterwards view/a.bmp and art/a.bmp are one file under two paths, with no symbolic link to
    // resolve between them.
    ASSERT_EQ(QProcess::execute("mount", {"--bind", path("art"), path("view")}), 0);
    const ProcessRun run = recolor({"swap.txt", "art/a.bmp", "-o", "view"});
    // Undone before the checks: an assertion that fails below returns at once, and a mount left in
    // place would get in the way of removing the temporary folder.
    QProcess::execute("umount", {path("view")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"view/a.bmp\": it is one of the input files.\n"))
        << run.err.toStdString();
    QFile after(path("art/a.bmp"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(RecolorFilesTest, AnInterruptLeavesNoPartialFile)
{
    // Enough work to be caught in the middle: big pictures, one at a time.
    constexpr int Files = 40;
    const QImage big = pictureOf(1024, 1024, [](int x, int y) { return (x ^ y) & 1 ? A : B; });
    QStringList arguments{"swap.txt"};
    for (int i = 0; i < Files; ++i) {
        const QString name = QStringLiteral("big%1.bmp").arg(i);
        ASSERT_TRUE(savePictureFile(big, path(name)).ok());
        arguments << name;
    }
    // A single job keeps the forty pictures from being worked on side by side, which leaves more
    // time to catch the run in the middle.
    arguments << "-o" << "out" << "--jobs" << "1";

    QProcess process;
    startTintora(process, QStringList{"recolor"} + arguments, m_dir.path());
    // Wait for the first temporary file, so the signal comes while files are being written.
    bool writing = false;
    for (int i = 0; i < 2000 && !writing && process.state() == QProcess::Running; ++i) {
        // A name with ".tintora-" in the output folder belongs to a file not yet finished, so
        // seeing one proves that writing is under way.
        writing = !entriesOf(path("out")).filter(QStringLiteral(".tintora-")).isEmpty();
        if (!writing) {
            QThread::msleep(2);
        }
    }
    ASSERT_TRUE(writing) << "the run ended before it could be interrupted";
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    // 130 is 128 plus 2, the number of SIGINT: the usual exit code for a run that was interrupted.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("interrupted"));

    // Whatever is there is complete: no temporary file, every picture fully swapped.
    for (const QString& name : entriesOf(path("out"))) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(name.startsWith('.'));
        const PictureLoad load = loadPictureFile(path("out/" + name));
        ASSERT_TRUE(load.ok()) << loadFaultText(load.fault()).toStdString();
        EXPECT_EQ(pixelOf(*load, 1, 0), A);
        EXPECT_EQ(pixelOf(*load, 1023, 1023), A);
        EXPECT_EQ(pixelOf(*load, 0, 0), B);
    }
    // Fewer outputs than inputs shows that the signal did cut the run short.
    EXPECT_LT(entriesOf(path("out")).size(), Files);
}

// Messages into a pipe that nobody reads (`2>&1 | head -1` once head has gone): the run goes on
// to its end and leaves no temporary file.
TEST_F(RecolorFilesTest, MessagesThatFindNoReaderStopNothing)
{
    QStringList arguments{"recolor", "swap.txt"};
    for (int i = 0; i < 6; ++i) {
        const QString bad = QStringLiteral("bad%1.bmp").arg(i);
        const QString good = QStringLiteral("good%1.bmp").arg(i);
        writeText(path(bad), "BM this is no picture");
        writeTile(good);
        // Bad and good files alternate, so that messages fall due while there are still good files
        // to write.
        arguments << bad << good;
    }
    arguments << "-o" << "out";
    QProcess process;
    // Closes the reading end and puts the writing end in place of both output streams, so that
    // what the child prints meets a broken pipe. This happens in the child before exec; the test's
    // own streams stay as they are.
    process.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDERR_FILENO);
            ::dup2(ends[1], STDOUT_FILENO);
        }
    });
    startTintora(process, arguments, m_dir.path());
    ASSERT_TRUE(process.waitForFinished(60000));
    // By default a write to such a pipe kills the process with SIGPIPE, which would show here as a
    // crash. The exit code of 1 comes from the six bad files.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    QStringList written;
    for (int i = 0; i < 6; ++i) {
        written << QStringLiteral("good%1.bmp").arg(i);
        EXPECT_TRUE(isSwapped(QStringLiteral("out/good%1.bmp").arg(i)));
    }
    EXPECT_EQ(entriesOf(path("out")), written);
}

// Files are committed in rounds while the run goes on: an interrupt keeps every round already
// renamed, and a second interrupt right after the first still leaves no temporary file.
TEST_F(RecolorFilesTest, AnInterruptKeepsTheFinishedRoundsAndSaysWhatItKept)
{
    // Quick tiles first, then pictures slow enough to encode that a round is committed between
    // them, one file at a time.
    QStringList arguments{"swap.txt", "a.bmp", "b.bmp"};
    writeTile("a.bmp");
    writeTile("b.bmp");
    const QImage noise = pictureOf(2500, 2500, [](int x, int y) {
        const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
        return makeColor(h & 255, (h >> 8) & 255, (h >> 16) & 255);
    });
    ASSERT_TRUE(noise.save(path("slow0.png"), "PNG"));
    constexpr int Slow = 8;
    for (int i = 0; i < Slow; ++i) {
        const QString name = QStringLiteral("slow%1.png").arg(i);
        // The noise is encoded once and then copied, as making it eight times would only slow the
        // test.
        ASSERT_TRUE(i == 0 || QFile::copy(path("slow0.png"), path(name)));
        arguments << name;
    }
    arguments << "-o" << "out" << "--jobs" << "1";
    const int files = Slow + 2;

    QProcess process;
    startTintora(process, QStringList{"recolor"} + arguments, m_dir.path());
    // Temporary names start with a dot, so this lists only files that already carry their final
    // name.
    const auto finished = [&] { return entriesOf(path("out")).filter(QRegularExpression("^[^.]")); };
    for (int i = 0; i < 5000 && finished().isEmpty() && process.state() == QProcess::Running; ++i) {
        QThread::msleep(2);
    }
    ASSERT_FALSE(finished().isEmpty()) << "no round was committed while the run went on";
    ASSERT_EQ(process.state(), QProcess::Running) << "the run ended before it could be interrupted";
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    // A short pause, so that the second signal comes while the first is being dealt with.
    QThread::msleep(50);
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);

    const QStringList kept = entriesOf(path("out"));
    // The listing must be the same with and without names that start with a dot, so a temporary
    // file on either side would fail it.
    EXPECT_EQ(kept, finished()) << "a temporary file was left";
    EXPECT_TRUE(kept.contains("a.bmp") && kept.contains("b.bmp"));
    EXPECT_LT(kept.size(), files);
    EXPECT_TRUE(isSwapped("out/a.bmp"));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // The numbers follow from the listing: with 3 files kept of 10, the message must say that the
    // other 7 were left.
    EXPECT_TRUE(err.endsWith(QStringLiteral("tintora: interrupted: %1 of %2 files were written, the other %3 were left as they were\n")
                                 .arg(kept.size())
                                 .arg(files)
                                 .arg(files - kept.size())))
        << err.toStdString();
}

// What may be replaced when writing: what the window's save may, no more; a link's target rather
// than the link; and the replaced file's permissions kept.
class RecolorTargetsTest : public RecolorFilesTest {
protected:
    // Still needs the swap recipe of the base fixture. Both folders are made before the run, so a
    // test can fill them with what an output is to meet.
    void SetUp() override
    {
        RecolorFilesTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("elsewhere"));
    }
    QByteArray native(const QString& name) const { return QFile::encodeName(path(name)); }
    // Gives empty bytes when the file cannot be opened, so a lost file does not pass for one that
    // holds "kept".
    QByteArray bytesOf(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    struct stat linkStatus(const QString& name) const
    {
        // Uses lstat, so a link is described itself and not its target. If the call fails, the
        // test is marked as failed and the zeroed struct is returned, which matches none of the
        // file types asked for.
        struct stat st {};
        EXPECT_EQ(::lstat(native(name).constData(), &st), 0) << name.toStdString();
        return st;
    }
};

TEST_F(RecolorTargetsTest, AnOutputFolderIsNeverWrittenOverWhereTheWindowWouldNotSave)
{
    writeTile("p.bmp");
    writeTile("pg.bmp");
    // Writing into a pipe without a reader would wait, and replacing it would destroy it, so it
    // has to be recognized by its type.
    ASSERT_EQ(::mkfifo(native("out/p.bmp").constData(), 0644), 0);
    writeText(path("out/pg.bmp"), "kept");
    ASSERT_EQ(::chmod(native("out/pg.bmp").constData(), 0444), 0);

    // Refused whoever runs it: the window does not replace a file that nobody may write.
    const ProcessRun run = recolor({"swap.txt", "p.bmp", "pg.bmp", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/p.bmp\": it is a named pipe.\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/pg.bmp\": the file is write-protected (permission denied).\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("files recolored: 0, pixels changed: 0, files failed: 2\n")) << run.err.toStdString();
    EXPECT_TRUE(S_ISFIFO(linkStatus("out/p.bmp").st_mode));
    // The mask drops the file type and leaves the permission bits, which must still be those set
    // above.
    EXPECT_EQ(linkStatus("out/pg.bmp").st_mode & 07777, 0444u);
    EXPECT_EQ(bytesOf("out/pg.bmp"), "kept");
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"p.bmp", "pg.bmp"}));
}

// x.bmp meets a link in the output folder and own.bmp a plain file, so both ways of replacing are
// tried in one run. The modes 0640 and 0600 differ from the usual 0644 of a new file, so a mode
// that was not carried over shows.
TEST_F(RecolorTargetsTest, AnOutputReplacesALinksTargetAndKeepsTheReplacedFilesMode)
{
    writeTile("x.bmp");
    writeTile("own.bmp");
    writeTile("elsewhere/x.bmp");
    ASSERT_EQ(::chmod(native("elsewhere/x.bmp").constData(), 0640), 0);
    // The target of a link is resolved from the folder of the link, hence the "../" in front.
    ASSERT_EQ(::symlink("../elsewhere/x.bmp", native("out/x.bmp").constData()), 0);
    writeTile("out/own.bmp");
    ASSERT_EQ(::chmod(native("out/own.bmp").constData(), 0600), 0);

    const ProcessRun run = recolor({"swap.txt", "x.bmp", "own.bmp", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(S_ISLNK(linkStatus("out/x.bmp").st_mode));
    // This file held an unswapped tile before, so finding it swapped proves that the new picture
    // went through the link.
    EXPECT_TRUE(isSwapped("elsewhere/x.bmp"));
    EXPECT_EQ(linkStatus("elsewhere/x.bmp").st_mode & 07777, 0640u);
    EXPECT_EQ(linkStatus("out/own.bmp").st_mode & 07777, 0600u);
    EXPECT_TRUE(isSwapped("out/own.bmp"));
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"own.bmp", "x.bmp"}));
    // The folder of the target is listed too, since a temporary file could have been left there
    // instead of in out.
    EXPECT_EQ(entriesOf(path("elsewhere")), QStringList{"x.bmp"});
}

// The output path looks different from the input path, but the link leads back to the input, so
// writing through it would replace the input's own picture.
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
    // In place, the output is named with its folder, so a bare ro.bmp appears as "./ro.bmp".
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"./ro.bmp\": the file is write-protected (permission denied).\n"))
        << run.err.toStdString();
    EXPECT_EQ(bytesOf("ro.bmp"), before);
    // The mode is checked as well: the file must not have been made writable on the way.
    EXPECT_EQ(linkStatus("ro.bmp").st_mode & 07777, 0444u);
}

// The link is given as the input here, not found in the output folder. The picture behind it must
// change while link.bmp stays a link.
TEST_F(RecolorTargetsTest, InPlaceOnALinkReplacesItsTargetAndKeepsTheLink)
{
    writeTile("elsewhere/a.bmp");
    ASSERT_EQ(::chmod(native("elsewhere/a.bmp").constData(), 0640), 0);
    ASSERT_EQ(::symlink("elsewhere/a.bmp", native("link.bmp").constData()), 0);

    const ProcessRun run = recolor({"swap.txt", "link.bmp", "--in-place"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 1024, files failed: 0\n");
    EXPECT_TRUE(S_ISLNK(linkStatus("link.bmp").st_mode));
    EXPECT_TRUE(isSwapped("elsewhere/a.bmp"));
    EXPECT_EQ(linkStatus("elsewhere/a.bmp").st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(path("elsewhere")), QStringList{"a.bmp"});
}

// A file that root creates belongs to root, so when a new file takes the place of the old one,
// owner, group and mode have to be carried over to it.
TEST_F(RecolorTargetsTest, InPlaceAsRootKeepsTheOwnerAndGroupOfEachPicture)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to someone else";
    }
    constexpr unsigned Nobody = 65534;
    writeTile("theirs.bmp");
    ASSERT_EQ(::chown(native("theirs.bmp").constData(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(native("theirs.bmp").constData(), 0644), 0);

    const ProcessRun run = recolor({"swap.txt", "theirs.bmp", "--in-place"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(isSwapped("theirs.bmp"));
    const struct stat st = linkStatus("theirs.bmp");
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Writing through the link would create a file in a folder the user did not name, and replacing it
// would lose the link, so this one output is refused while b.bmp goes ahead.
TEST_F(RecolorTargetsTest, ALinkToNothingInTheOutputFolderIsRefusedAndKept)
{
    writeTile("a.bmp");
    writeTile("b.bmp");
    ASSERT_EQ(::symlink("../elsewhere/gone.bmp", native("out/a.bmp").constData()), 0);

    const ProcessRun run = recolor({"swap.txt", "a.bmp", "b.bmp", "-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/a.bmp\": it is a symbolic link to a file that does not exist.\n"))
        << run.err.toStdString();
    EXPECT_TRUE(S_ISLNK(linkStatus("out/a.bmp").st_mode));
    EXPECT_TRUE(isSwapped("out/b.bmp"));
    EXPECT_EQ(entriesOf(path("out")), (QStringList{"a.bmp", "b.bmp"}));
    // Nothing may have been created at the place the link points to.
    EXPECT_TRUE(entriesOf(path("elsewhere")).isEmpty());
}


// Into a folder that gets many files, the names it already has are found by reading it once:
// each of those is checked as a single file would be, and only the others are taken as new.
TEST_F(RecolorTargetsTest, ManyFilesIntoAFolderWithSomeOfTheirNamesHaveThoseChecked)
{
    QStringList arguments{"swap.txt"};
    for (int i = 0; i < 20; ++i) {
        // Pads the number to two digits, so the names run from t00.bmp to t19.bmp. These twenty
        // meet nothing in the output folder.
        const QString name = QStringLiteral("t%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        writeTile(name);
        arguments << name;
    }
    // Each of these six names gets a counterpart in out: four that must be refused and, for x.bmp
    // and own.bmp, two that may be replaced.
    for (const char* name : {"a.bmp", "pipe.bmp", "kept.bmp", "x.bmp", "own.bmp", "gone.bmp"}) {
        writeTile(name);
        arguments << name;
    }
    writeTile("elsewhere/x.bmp");
    ASSERT_EQ(::chmod(native("elsewhere/x.bmp").constData(), 0640), 0);
    ASSERT_EQ(::symlink("../a.bmp", native("out/a.bmp").constData()), 0);
    ASSERT_EQ(::mkfifo(native("out/pipe.bmp").constData(), 0644), 0);
    writeText(path("out/kept.bmp"), "kept");
    ASSERT_EQ(::chmod(native("out/kept.bmp").constData(), 0444), 0);
    ASSERT_EQ(::symlink("../elsewhere/x.bmp", native("out/x.bmp").constData()), 0);
    writeText(path("out/own.bmp"), "old");
    ASSERT_EQ(::chmod(native("out/own.bmp").constData(), 0600), 0);
    ASSERT_EQ(::symlink("../elsewhere/nothing.bmp", native("out/gone.bmp").constData()), 0);
    const QByteArray input = bytesOf("a.bmp");

    const ProcessRun run = recolor(arguments + QStringList{"-o", "out"});
    EXPECT_EQ(run.exitCode, 1);
    for (const char* refusal : {"Cannot save \"out/a.bmp\": it is one of the input files.",
                                "Cannot save \"out/pipe.bmp\": it is a named pipe.",
                                "Cannot save \"out/kept.bmp\": the file is write-protected (permission denied).",
                                "Cannot save \"out/gone.bmp\": it is a symbolic link to a file that does not exist."}) {
        EXPECT_TRUE(run.err.contains(QStringLiteral("tintora: %1\n").arg(QLatin1String(refusal)))) << refusal << run.err.toStdString();
    }
    // 26 inputs less 4 refusals leave 22 files, and 22 x 1024 pixels make 22528.
    EXPECT_TRUE(run.err.endsWith("files recolored: 22, pixels changed: 22528, files failed: 4\n")) << run.err.toStdString();
    EXPECT_EQ(bytesOf("a.bmp"), input);
    EXPECT_TRUE(S_ISFIFO(linkStatus("out/pipe.bmp").st_mode));
    EXPECT_EQ(bytesOf("out/kept.bmp"), "kept");
    EXPECT_TRUE(S_ISLNK(linkStatus("out/x.bmp").st_mode));
    EXPECT_TRUE(isSwapped("elsewhere/x.bmp"));
    EXPECT_EQ(linkStatus("elsewhere/x.bmp").st_mode & 07777, 0640u);
    EXPECT_TRUE(isSwapped("out/own.bmp"));
    EXPECT_EQ(linkStatus("out/own.bmp").st_mode & 07777, 0600u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(isSwapped(QStringLiteral("out/t%1.bmp").arg(i, 2, 10, QLatin1Char('0')))) << i;
    }
    // Twenty new files and the six names that were there before, with no temporary file among
    // them.
    EXPECT_EQ(entriesOf(path("out")).size(), 26);
}

}  // namespace
}  // namespace tintora::test
