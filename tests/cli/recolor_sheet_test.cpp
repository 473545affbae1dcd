// `tintora recolor` of sheets big enough to go from file to file a band of rows at a time:
// the same file, byte for byte, as recoloring the whole picture and encoding it.

#include "bmp/bmp.h"
#include "striped_sheet.h"
#include "tintora_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tintora::test {
namespace {

using namespace striped;

// A swap and a rule for a color that is not there, over a sheet of A, B and C in stripes.
const QByteArray Recipe = "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n9,9,9 -> 1,1,1\n";

// Stored rows start further in, behind four bytes the headers do not use.
QByteArray withGapBeforeRows(QByteArray file)
{
    file.insert(54, QByteArray(4, '\x7f'));
    qToLittleEndian<quint32>(static_cast<quint32>(file.size()), file.data() + 2);
    qToLittleEndian<quint32>(58, file.data() + 10);
    return file;
}

// The last row without its padding, which a reader accepts.
QByteArray withoutLastPadding(QByteArray file)
{
    file.chop(1);
    return file;
}

struct SheetCase {
    const char* name;
    int width;
    int height;
    QByteArray (*stored)(QByteArray encoded);
    // Every byte outside the rows' pixels stays; a file whose last row is cut short cannot be
    // patched so and comes back whole.
    bool kept = true;
};

TEST(RecolorSheetTest, ASheetKeepsEveryByteButThoseOfItsChangedPixels)
{
    const auto same = [](QByteArray file) { return file; };
    const SheetCase cases[] = {
        {"rows without padding", 2048, 2048, same},
        {"padded rows and a short last band", 2049, 2050, same},
        {"rows behind a gap", 2048, 2048, withGapBeforeRows},
        {"last row's padding missing", 2049, 2048, withoutLastPadding, false},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeText(dir.filePath("swap.txt"), Recipe);
        QFile input(dir.filePath("sheet.bmp"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(c.stored(encodeBmp24(pictureOf(c.width, c.height, stripes))));
        input.close();

        const ProcessRun run = runTintora({"recolor", "swap.txt", "sheet.bmp", "-o", "out"}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        std::int64_t changed = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                changed += stripes(x, y) != C;
            }
        }
        EXPECT_EQ(run.err, QStringLiteral("files recolored: 1, pixels changed: %1, files failed: 0\n").arg(changed));
        QFile output(dir.filePath("out/sheet.bmp"));
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        const QByteArray recolored = encodeBmp24(pictureOf(c.width, c.height, swapped));
        EXPECT_TRUE(output.readAll() == (c.kept ? c.stored(recolored) : recolored));
        EXPECT_EQ(entriesOf(dir.filePath("out")), QStringList{"sheet.bmp"});
    }
}

TEST(RecolorSheetTest, ASheetGoesOnlyWhereTheWindowWouldSaveAndThroughALink)
{
    QTemporaryDir dir;
    const auto native = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
    writeText(dir.filePath("swap.txt"), Recipe);
    const QByteArray sheet = encodeBmp24(pictureOf(2048, 2048, stripes));
    for (const char* name : {"sheet.bmp", "pipe.bmp", "elsewhere/sheet.bmp"}) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        writeText(dir.filePath(name), sheet);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    ASSERT_EQ(::chmod(native("elsewhere/sheet.bmp").constData(), 0600), 0);
    ASSERT_EQ(::symlink("../elsewhere/sheet.bmp", native("out/sheet.bmp").constData()), 0);
    ASSERT_EQ(::mkfifo(native("out/pipe.bmp").constData(), 0644), 0);

    const ProcessRun run = runTintora({"recolor", "swap.txt", "sheet.bmp", "pipe.bmp", "-o", "out"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("tintora: Cannot save \"out/pipe.bmp\": it is a named pipe.\n")) << run.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(native("out/pipe.bmp").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(native("out/sheet.bmp").constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(native("elsewhere/sheet.bmp").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    QFile output(dir.filePath("elsewhere/sheet.bmp"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_TRUE(output.readAll() == encodeBmp24(pictureOf(2048, 2048, swapped)));
    EXPECT_EQ(entriesOf(dir.filePath("elsewhere")), QStringList{"sheet.bmp"});
}

}  // namespace
}  // namespace tintora::test
