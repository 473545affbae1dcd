// Sheets beyond the bounds of a picture read whole (the window's bounds, lowered here through
// Qt's allocation limit so that small files stand for big ones) are recolored and counted a
// band of rows at a time, with the same results the whole picture gives.

#include "bmp/bmp.h"
#include "striped_sheet.h"
#include "tintora_process.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace tintora::test {
namespace {

using namespace striped;

// Runs the real program on sheets too big for its lowered allocation limit and compares the
// results with a reference. The reference is either a picture built in the test or the output of a
// second run without that limit. The fixture puts recipes and BMP sheets in a fresh directory,
// helpers encode PNG variants there, and the tests then recolor or count them. Comparisons are
// made on whole files and whole output streams, so a single wrong byte at a band's edge fails. The
// last tests cover an oversized header and a file rewritten during the run.
const QByteArray Swap = "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n";
// A recipe whose source color is not in the sheets, so a run with it must report 0 changed pixels.
const QByteArray NoneThere = "tintora-recipe 1\n9,9,9 -> 1,1,1\n";

// 700 x 600 pixels: more than the 256 Ki pixels a picture read whole may have under a 1 MiB
// allocation limit, so only the band-by-band way can take them.
constexpr int Width = 701;
// 701 x 600 is 420,600 pixels, or 1,682,400 bytes at 4 bytes each, against a limit of 1,048,576.
// The odd width matters too: a 24-bit row takes 2103 bytes, so each BMP row ends in one byte of
// padding.
constexpr int Height = 600;

QProcessEnvironment smallBounds()
{
    // The variable is read by Qt in the child process and counts in MiB. This test process keeps
    // its own limit, so it can still load whole pictures to check them.
    QProcessEnvironment env = displaylessEnvironment();
    env.insert("QT_IMAGEIO_MAXALLOC", "1");
    return env;
}

QByteArray bytesOf(const QString& name)
{
    // A file that cannot be opened gives the same empty result as an empty file. Two missing files
    // would therefore compare equal, so check for emptiness where both sides come from disk.
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same BMP stored top row first, as a negative height says.
QByteArray topRowFirst(const QByteArray& bottomUp)
{
    // Width, height and the start of the pixels sit at fixed little-endian offsets of the BMP
    // header.
    const qint32 width = qFromLittleEndian<qint32>(bottomUp.constData() + 18);
    const qint32 height = qFromLittleEndian<qint32>(bottomUp.constData() + 22);
    const qsizetype offset = qFromLittleEndian<quint32>(bottomUp.constData() + 10);
    // BMP rows are padded to a multiple of 4 bytes: for width 701, (2103 + 3) / 4 * 4 gives 2104.
    const qsizetype stride = (qsizetype{width} * 3 + 3) / 4 * 4;
    QByteArray file = bottomUp.left(offset);
    qToLittleEndian<qint32>(-height, file.data() + 22);
    for (qint32 row = height - 1; row >= 0; --row) {
        file += bottomUp.mid(offset + row * stride, stride);
    }
    // Bytes after the last row, if there are any, are carried over so that both files have the
    // same length.
    return file + bottomUp.mid(offset + height * stride);
}

class BigSheetTest : public ::testing::Test {
protected:
    // Runs before each test in a new temporary directory, so a test that recolors a sheet in place
    // cannot affect the next one. Tests that compare the directory's entries depend on exactly
    // these four files.
    void SetUp() override
    {
        writeText(m_dir.filePath("swap.txt"), Swap);
        writeText(m_dir.filePath("none.txt"), NoneThere);
        writeText(m_dir.filePath("sheet.bmp"), encodeBmp24(pictureOf(Width, Height, stripes)));
        writeText(m_dir.filePath("top_first.bmp"), topRowFirst(encodeBmp24(pictureOf(Width, Height, stripes))));
    }

    // The run under the lowered limit. Tests call runTintora directly when they want the picture
    // read whole as the reference.
    ProcessRun run(const QStringList& arguments) { return runTintora(arguments, m_dir.path(), smallBounds()); }
    QString path(const char* name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(BigSheetTest, ABmpSheetIsRecoloredElsewhereAndInPlace)
{
    // The recipe exchanges two colors, so each pixel must be looked up once by its original color.
    // Applying the rules one after the other would turn 170,60,40 into 200,190,170 and straight
    // back.
    const QByteArray expected = encodeBmp24(pictureOf(Width, Height, swapped));
    const ProcessRun elsewhere = run({"recolor", "swap.txt", "sheet.bmp", "-o", "out"});
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.err.toStdString();
    EXPECT_TRUE(bytesOf(path("out/sheet.bmp")) == expected);

    const ProcessRun inPlace = run({"recolor", "swap.txt", "sheet.bmp", "--in-place"});
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err.toStdString();
    // Pixels of color C are the ones the recipe leaves alone, so the expected count is taken from
    // the stripe pattern itself and not from the program's output.
    std::int64_t changed = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            changed += stripes(x, y) != C;
        }
    }
    EXPECT_EQ(inPlace.err, QStringLiteral("files recolored: 1, pixels changed: %1, files failed: 0\n").arg(changed));
    EXPECT_TRUE(bytesOf(path("sheet.bmp")) == expected);

    const ProcessRun topFirst = run({"recolor", "swap.txt", "top_first.bmp", "-o", "out"});
    ASSERT_EQ(topFirst.exitCode, 0) << topFirst.err.toStdString();
    // A sheet stored top row first must come out in that order, negative height included, and not
    // be turned into the usual bottom-up form.
    EXPECT_TRUE(bytesOf(path("out/top_first.bmp")) == topRowFirst(expected));
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"none.txt", "out", "sheet.bmp", "swap.txt", "top_first.bmp"}));
}

TEST_F(BigSheetTest, InPlaceASheetTheRulesDoNotTouchStaysTheFileItWas)
{
    const QByteArray before = bytesOf(path("sheet.bmp"));
    // The bytes alone would not show a file rewritten with identical content, so the modification
    // time is compared as well.
    const QDateTime modified = QFileInfo(path("sheet.bmp")).lastModified();
    const ProcessRun inPlace = run({"recolor", "none.txt", "sheet.bmp", "--in-place"});
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err.toStdString();
    EXPECT_EQ(inPlace.err, "files recolored: 1, pixels changed: 0, files failed: 0\n");
    EXPECT_TRUE(bytesOf(path("sheet.bmp")) == before);
    EXPECT_EQ(QFileInfo(path("sheet.bmp")).lastModified(), modified);
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"none.txt", "sheet.bmp", "swap.txt", "top_first.bmp"}));
}

TEST_F(BigSheetTest, EveryColorOfASheetIsCountedAsThePictureReadWholeIsCounted)
{
    const ProcessRun whole = runTintora({"census", "sheet.bmp", "--all"}, m_dir.path());
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    // The palette format is compared as well as the plain rows, as both must list the same colors
    // in the same order whichever way the sheet was read.
    for (const QStringList& extra : {QStringList{}, QStringList{"--format", "hex"}}) {
        const ProcessRun wholeRun = runTintora(QStringList{"census", "sheet.bmp", "--all"} + extra, m_dir.path());
        const ProcessRun banded = run(QStringList{"census", "sheet.bmp", "--all"} + extra);
        ASSERT_EQ(banded.exitCode, 0) << banded.err.toStdString();
        EXPECT_EQ(banded.out, wholeRun.out);
    }
    // With --all every color has its own row, so nothing is left for Other Colors and the total is
    // 701 * 600 = 420600.
    EXPECT_TRUE(whole.out.endsWith(QStringLiteral("0\tOther Colors\n%1\tTOTAL\n").arg(Width * Height)));
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The text is stored in the PNG beside the pixels, so the byte-for-byte comparisons also
    // notice if it is lost or moved.
    writer.setText("Comment", "kept where it was");
    EXPECT_TRUE(writer.write(picture));
    return bytes;
}

// The stripes with every seventh pixel transparent, its stored color one the rules change.
QImage stripesWithHoles()
{
    // ARGB32 does not premultiply, so a pixel of alpha 0 keeps its stored color. A premultiplied
    // format would reduce it to 0,0,0 and the recipe would have nothing to match.
    QImage picture = pictureOf(Width, Height, stripes).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Height; ++y) {
        // The start shifts by one each row, so the holes run diagonally: columns 0, 7, 14 in row 0
        // and 1, 8, 15 in row 1.
        for (int x = (y % 7); x < Width; x += 7) {
            picture.setPixel(x, y, qRgba(170, 60, 40, 0));
        }
    }
    return picture;
}

QImage indexedStripes()
{
    return pictureOf(Width, Height, stripes).convertToFormat(QImage::Format_Indexed8);
}

// The picture is a plain function pointer, so a case can name a helper or use a lambda without
// captures, and is built when its turn comes.
struct PngCase {
    const char* name;
    QImage (*picture)();
};

const PngCase TruecolorCases[] = {
    {"RGBA", stripesWithHoles},
    {"RGB", [] { return pictureOf(Width, Height, stripes); }},
};

TEST_F(BigSheetTest, ATruecolorPngSheetIsWrittenByteForByteAsThePictureReadWhole)
{
    for (const PngCase& c : TruecolorCases) {
        SCOPED_TRACE(c.name);
        // Each case writes the sheet anew, because the in-place run further down leaves the
        // previous one recolored.
        writeText(path("sheet.png"), pngOf(c.picture()));
        const ProcessRun whole = runTintora({"recolor", "swap.txt", "sheet.png", "-o", "whole"}, m_dir.path());
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        const ProcessRun banded = run({"recolor", "swap.txt", "sheet.png", "-o", "banded"});
        ASSERT_EQ(banded.exitCode, 0) << banded.err.toStdString();
        EXPECT_EQ(banded.err, whole.err);
        const QByteArray expected = bytesOf(path("whole/sheet.png"));
        // Without this check two outputs that are both missing would count as equal.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(bytesOf(path("banded/sheet.png")) == expected);

        const ProcessRun inPlace = run({"recolor", "swap.txt", "sheet.png", "--in-place"});
        ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err.toStdString();
        EXPECT_TRUE(bytesOf(path("sheet.png")) == expected);
        // By now the sheet is the recolored one. The recipe without matches must leave these bytes
        // as they are.
        const QByteArray before = bytesOf(path("sheet.png"));
        const ProcessRun untouched = run({"recolor", "none.txt", "sheet.png", "--in-place"});
        EXPECT_EQ(untouched.err, "files recolored: 1, pixels changed: 0, files failed: 0\n");
        EXPECT_TRUE(bytesOf(path("sheet.png")) == before);
    }
}

TEST_F(BigSheetTest, EveryColorOfAPngSheetIsCountedAsThePictureReadWholeIsCounted)
{
    const PngCase cases[] = {
        {"RGBA", stripesWithHoles},
        {"indexed", indexedStripes},
        {"grey", [] { return pictureOf(Width, Height, stripes).convertToFormat(QImage::Format_Grayscale8); }},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path("sheet.png"), pngOf(c.picture()));
        const ProcessRun whole = runTintora({"census", "sheet.png", "--all"}, m_dir.path());
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        const ProcessRun banded = run({"census", "sheet.png", "--all"});
        ASSERT_EQ(banded.exitCode, 0) << banded.err.toStdString();
        EXPECT_EQ(banded.out, whole.out);
        // Only the last line is checked here: a sheet with holes may have a Transparent row
        // between Other Colors and the total. Transparent pixels are still part of the total.
        EXPECT_TRUE(whole.out.endsWith(QStringLiteral("%1\tTOTAL\n").arg(Width * Height))) << whole.out.toStdString();
    }
}

// A PNG of a few hundred bytes that claims 32769 x 32768 pixels is refused before any row is
// decoded, by census and recolor alike.
TEST_F(BigSheetTest, APngClaimingMoreThanASheetMayHaveIsRefused)
{
    // A real 1 x 1 PNG supplies everything but the header, which is replaced by one claiming 32769
    // * 32768 = 1,073,774,592 pixels at 8 bits per channel, RGBA.
    QByteArray file = pngOf(QImage(1, 1, QImage::Format_ARGB32));
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(32769, header.data());
    qToBigEndian<quint32>(32768, header.data() + 4);
    header[8] = 8;
    header[9] = 6;
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(13, chunk.data());
    chunk += "IHDR" + header;
    // The checksum covers the chunk's type and data but not its 4-byte length. It has to be right,
    // or the file could be refused as damaged before its size is considered.
    const QByteArray crcInput = chunk.mid(4);
    quint32 crc = 0xffffffffu;
    for (const char byte : crcInput) {
        crc ^= static_cast<uchar>(byte);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only when a 1 is shifted out.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    QByteArray crcBytes(4, '\0');
    qToBigEndian<quint32>(crc ^ 0xffffffffu, crcBytes.data());
    // The header chunk follows the 8-byte signature and takes 4 + 4 + 13 + 4 = 25 bytes, so the
    // old one is replaced exactly.
    file.replace(8, 25, chunk + crcBytes);
    writeText(path("bomb.png"), file);
    for (const QStringList& arguments : {QStringList{"census", "bomb.png", "--all"},
                                         QStringList{"recolor", "swap.txt", "bomb.png", "-o", "out"}}) {
        // Run without the lowered limit, so the refusal cannot be put down to the 1 MiB setting.
        const ProcessRun refused = runTintora(arguments, m_dir.path());
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("too large")) << refused.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("out/bomb.png")));
}

// The tile's rows, of a tile inside, one cut by the edge and one outside, as the picture read whole gives them.
TEST_F(BigSheetTest, ATileOfASheetIsCountedAsThePictureReadWholeCountsIt)
{
    writeText(path("sheet.png"), pngOf(stripesWithHoles()));
    for (const char* name : {"sheet.bmp", "top_first.bmp", "sheet.png"}) {
        // Tiles are 32 pixels square. Tile 21,18 starts at 672,576 and holds 29 x 24 pixels of the
        // sheet; tile 22,0 would start at 704, past the width of 701. That last one fails, so exit
        // codes are compared with each other and not with 0.
        for (const QStringList& tile : {QStringList{}, QStringList{"--tile", "3,2"}, QStringList{"--tile", "21,18"},
                                        QStringList{"--tile", "22,0"}}) {
            SCOPED_TRACE(std::string(name) + " " + tile.join(' ').toStdString());
            const ProcessRun whole = runTintora(QStringList{"census", name} + tile, m_dir.path());
            const ProcessRun banded = run(QStringList{"census", name} + tile);
            EXPECT_EQ(banded.exitCode, whole.exitCode);
            EXPECT_EQ(banded.out, whole.out);
            EXPECT_EQ(banded.err, whole.err);
        }
    }
}

// A PNG sheet rewritten in place by another program while it is streamed: each output is one
// whole version of it, or the sheet is refused as changed, never half of one and half of the other.
TEST_F(BigSheetTest, APngSheetRewrittenWhileItIsReadIsNeverWrittenHalfAndHalf)
{
    const QByteArray first = pngOf(pictureOf(Width, Height, [](int, int) { return A; }));
    const QByteArray second = pngOf(pictureOf(Width, Height, [](int, int) { return B; }));
    // The longer version goes in first because pwrite does not shorten a file: its size then stays
    // the same, whichever version is written over it.
    writeText(path("art.png"), first.size() >= second.size() ? first : second);
    writeText(path("two.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n200,190,170 -> 4,5,6\n");
    std::atomic<bool> stop{false};
    // Opened without truncation, so the rewriter overwrites the very file the program may be
    // reading instead of putting a new one in its place.
    const int fd = ::open(QFile::encodeName(path("art.png")).constData(), O_WRONLY | O_CLOEXEC);
    std::thread rewriter([&] {
        for (int round = 0; !stop; ++round) {
            const QByteArray& version = round % 2 == 0 ? first : second;
            if (::pwrite(fd, version.constData(), static_cast<std::size_t>(version.size()), 0) != version.size()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        // Removes the previous attempt's output, so that a file found after a refusal must come
        // from this attempt.
        QFile::remove(path("out/art.png"));
        const ProcessRun recolored = run({"recolor", "two.txt", "art.png", "-o", "out"});
        // Which outcome occurs depends on timing, so both are accepted: a refusal that names the
        // change and leaves no output, or a complete picture.
        if (recolored.exitCode != 0) {
            EXPECT_TRUE(recolored.err.contains("tintora: Cannot load \"art.png\": it changed while it was read.\n"))
                << recolored.err.toStdString();
            EXPECT_FALSE(QFile::exists(path("out/art.png")));
            continue;
        }
        const QImage written(path("out/art.png"));
        ASSERT_FALSE(written.isNull());
        const QRgb top = written.pixel(0, 0);
        EXPECT_TRUE(top == qRgb(1, 2, 3) || top == qRgb(4, 5, 6));
        // Each version has a single color, so rows 150, 300 and 599 must match the first pixel. A
        // mix of versions would show as a different color further down.
        for (const int y : {Height / 4, Height / 2, Height - 1}) {
            ASSERT_EQ(written.pixel(Width - 1, y), top) << "row " << y << " is of the other version";
        }
    }
    // The thread writes through the descriptor, so it must have ended before the descriptor is
    // closed.
    stop = true;
    rewriter.join();
    ::close(fd);
}

}  // namespace
}  // namespace tintora::test
