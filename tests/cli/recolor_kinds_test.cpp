// `tintora recolor` keeps each file as the artist made it: only the bytes that hold a changed
// color change, and every written file reads back as expected (--verify).

#include "bmp/bmp.h"
#include "bmp/bmp_file_builder.h"
#include "pictures/gif_color_tables.h"
#include "pictures/png_chunks.h"
#include "support/picture_fixtures.h"
#include "tintora_process.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// The recipes below spell these channels out in decimal, so "170,60,40" in a rule means Brick.
// Change a constant and its rules match nothing until their text is changed with it.
const ColorValue Brick = makeColor(170, 60, 40);
const ColorValue Moss = makeColor(60, 90, 30);
const ColorValue Sky = makeColor(90, 150, 220);
const ColorValue Night = makeColor(0, 0, 0);

// A file that is missing or cannot be opened gives empty bytes, so an output that was never
// written shows up in the callers as a size or content mismatch.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_* needs a function that returns void, and a failure leaves only this helper: it is
// recorded, but the calling test goes on. The local QFile closes on return, so the bytes are on
// disk before the tool starts.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each chunk whole, in order, but PLTE's.
std::vector<QByteArray> chunksButPalette(const QByteArray& png)
{
    std::vector<QByteArray> kept;
    for (const PngChunk& chunk : pngChunks(png).valueOr({})) {
        if (chunk.type != "PLTE") {
            // The slice runs from the chunk's first byte to its end, so length, type and checksum
            // are compared along with the data. PLTE is dropped whole because a changed entry
            // changes its checksum too.
            kept.push_back(png.mid(chunk.offset, chunk.endOffset() - chunk.offset));
        }
    }
    return kept;
}

// Leaves out every IDAT chunk, since pixels that are encoded again may compress to other bytes.
// What remains is compared in file order, so a chunk that is lost, moved or altered makes the
// lists differ.
std::vector<QByteArray> chunksButPixels(const QByteArray& png)
{
    std::vector<QByteArray> kept;
    for (const PngChunk& chunk : pngChunks(png).valueOr({})) {
        if (chunk.type != "IDAT") {
            kept.push_back(png.mid(chunk.offset, chunk.endOffset() - chunk.offset));
        }
    }
    return kept;
}

// The bytes outside the GIF's color tables.
QByteArray gifBlocks(const QByteArray& gif)
{
    QByteArray blocks = gif;
    for (const GifColorTable& table : gifColorTables(gif).valueOr({})) {
        // Each table is overwritten with zeros of the same length, three bytes an entry, so the
        // offsets found in the untouched file stay right for the tables that follow. Two files
        // then compare equal when they differ in table colors alone.
        blocks.replace(table.offset, 3 * table.entries, QByteArray(3 * table.entries, '\0'));
    }
    return blocks;
}

class RecolorKindsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The tool runs inside the temporary folder, so tests pass it bare names such as "tile.png"
    // and its messages repeat them. The tests' own reads and writes need path() instead.
    ProcessRun recolor(const QStringList& arguments) { return runTintora(QStringList{"recolor"} + arguments, m_dir.path()); }

    // GoogleTest builds a new fixture for each test, so each starts with an empty folder and no
    // "out" left by another. The folder is deleted with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(RecolorKindsTest, AnIndexedPngOfFourBitsChangesInItsPaletteAlone)
{
    const QByteArray before = indexedPng(4, {Brick, Moss, Sky, Night});
    writeBytes(path("tile.png"), before);
    writeText(path("r.txt"), "tintora-recipe 1\n60,90,30 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "tile.png", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 7 x 3 pixels, entry 1 at (x + y) % 4 == 1: five of them.
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 5, files failed: 0\n");
    const QByteArray after = bytesOf(path("out/tile.png"));
    // A palette color is swapped three bytes for three, so the length cannot change.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(chunksButPalette(after), chunksButPalette(before));
    // Without this, a plain copy of the input would pass the size and chunk checks.
    EXPECT_NE(after, before);
}

TEST_F(RecolorKindsTest, AGifStaysAGifChangedInItsColorTablesAlone)
{
    // The color to change, Sky, stands at index 2 of the first list and index 0 of the second, so
    // a patch that reused one index for both would not do.
    const QByteArray before = twoFrameGif({Brick, Moss, Sky, Night}, {Sky, Brick, Moss, Night});
    writeBytes(path("anim.gif"), before);
    writeText(path("r.txt"), "tintora-recipe 1\n90,150,220 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "anim.gif", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out/anim.png")));
    const QByteArray after = bytesOf(path("out/anim.gif"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(gifBlocks(after), gifBlocks(before));
    EXPECT_NE(after, before);
}

// Each frame takes for transparent an entry the other shows: both entries take the rules, and
// the check holds every pixel shown to them.
TEST_F(RecolorKindsTest, AGifWhoseFramesHideDifferentEntriesIsRecoloredAndChecked)
{
    const QByteArray before = twoFrameGifSharingItsTable({Brick, Moss, Sky, Night});
    writeBytes(path("anim.gif"), before);
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n60,90,30 -> 4,5,6\n");

    const ProcessRun run = recolor({"r.txt", "anim.gif", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The first frame shows entry 1 at (x + y) % 4 == 1, two of its 4 x 2 pixels, and hides entry 0.
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 2, files failed: 0\n");
    const QByteArray after = bytesOf(path("out/anim.gif"));
    EXPECT_EQ(gifBlocks(after), gifBlocks(before));
    // A GIF's global color table begins at byte 13, after the 6-byte signature and the 7-byte
    // screen descriptor. Six bytes are entries 0 and 1: Brick became 1,2,3 and Moss 4,5,6, though
    // the count above covers only the pixels of entry 1.
    EXPECT_EQ(after.mid(13, 6), QByteArray::fromHex("010203040506"));
}

TEST_F(RecolorKindsTest, BmpsKeepTheirDepthHeadersAndResolution)
{
    struct Case {
        const char* file;
        int bitCount;
    };
    for (const Case& c : {Case{"pal4.bmp", 4}, Case{"pal8rle.bmp", 8}, Case{"rgb24.bmp", 24}, Case{"rgb32bf.bmp", 32},
                          Case{"rgb16-565.bmp", 16}}) {
        SCOPED_TRACE(c.file);
        const QByteArray before = bytesOf(QStringLiteral(TINTORA_BMP_SUITE_DIR "/g/") + QLatin1String(c.file));
        // Stops here if the suite's file cannot be read, before a pixel is asked of a null
        // picture.
        ASSERT_FALSE(before.isEmpty());
        writeBytes(path("tile.bmp"), before);
        // The color of the top-left pixel, to one that every depth holds exactly.
        const QImage picture = decodeBmp(before).valueOr(QImage());
        const QRgb first = picture.pixel(0, 0);
        // The target 255,0,255 has each channel at its lowest or highest level, which 5 or 6 bits
        // hold exactly (31 or 63 widens to 255). The 16-bit file therefore has no need to grow to
        // 24 bits.
        writeText(path("r.txt"), QStringLiteral("tintora-recipe 1\n%1,%2,%3 -> 255,0,255\n")
                                     .arg(qRed(first)).arg(qGreen(first)).arg(qBlue(first)).toUtf8());

        const ProcessRun run = recolor({"r.txt", "tile.bmp", "-o", "out", "--verify"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray after = bytesOf(path("out/tile.bmp"));
        // The same length shows that no file was widened to a greater depth.
        ASSERT_EQ(after.size(), before.size());
        const std::optional<BmpLayout> layout = bmpLayoutOf(before);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(bmpLayoutOf(after)->bitCount, c.bitCount);
        // Headers and resolution as they were; a palette file also its pixel data.
        EXPECT_EQ(after.left(layout->paletteOffset), before.left(layout->paletteOffset));
        if (layout->kind == BmpPixelKind::Palette) {
            // mid() without a length runs to the end of the file. For the run-length file this
            // means the compressed indexes themselves are untouched.
            EXPECT_EQ(after.mid(layout->pixelOffset), before.mid(layout->pixelOffset));
        }
        EXPECT_NE(after, before);
    }
}

TEST_F(RecolorKindsTest, ASixteenBitBmpThatCannotHoldANewColorIsWrittenAs24BitsAndSaysSo)
{
    const QByteArray before = bytesOf(QStringLiteral(TINTORA_BMP_SUITE_DIR "/g/rgb16.bmp"));
    writeBytes(path("tile.bmp"), before);
    const QRgb first = decodeBmp(before).valueOr(QImage()).pixel(0, 0);
    // Levels of a 5-bit channel lie about 8 apart, and of a 6-bit one about 4, so 1,2,3 falls
    // between them and the 16-bit form must be given up.
    writeText(path("r.txt"), QStringLiteral("tintora-recipe 1\n%1,%2,%3 -> 1,2,3\n")
                                 .arg(qRed(first)).arg(qGreen(first)).arg(qBlue(first)).toUtf8());

    const ProcessRun run = recolor({"r.txt", "tile.bmp", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the start is compared, as the line with the pixel count depends on the suite's picture.
    EXPECT_TRUE(run.err.startsWith("tile.bmp: written as a 24-bit BMP: its 16-bit pixels cannot hold every new color exactly\n"))
        << run.err.toStdString();
    EXPECT_EQ(bmpLayoutOf(bytesOf(path("out/tile.bmp")))->bitCount, 24);
}

TEST_F(RecolorKindsTest, ABmpWhoseBlackHasNoPaletteEntryIsWrittenAs24BitsAndSaysSo)
{
    // Index 3 lies past the three entries, so the last pixel shows black with no entry behind it.
    bmp_test::BmpFile file;
    file.width = 4;
    file.bitCount = 8;
    file.palette = bmp_test::rgbPalette;
    // Four one-byte indexes fill a row of exactly four bytes, the multiple BMP rows are padded to,
    // so no padding is needed.
    file.pixels = bmp_test::bytesOf({0, 1, 2, 3});
    writeBytes(path("tile.bmp"), bmp_test::writeBmp(file));
    writeText(path("r.txt"), "tintora-recipe 1\n0,0,0 -> 90,150,220\n");

    const ProcessRun run = recolor({"r.txt", "tile.bmp", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "tile.bmp: written as a 24-bit BMP: some of its pixels show black with no palette entry behind "
                       "them, which its palette cannot recolor\n"
                       "files recolored: 1, pixels changed: 1, files failed: 0\n");
    const QByteArray after = bytesOf(path("out/tile.bmp"));
    EXPECT_EQ(bmpLayoutOf(after)->bitCount, 24);
    // 0x5a96dc is 90,150,220, the rule's new color. The first three pixels keep their palette
    // colors, now stored directly as 24-bit values.
    EXPECT_EQ(bmp_test::colorsOf(decodeBmp(after).valueOr(QImage())),
              (std::vector<QRgb>{bmp_test::red, bmp_test::green, bmp_test::blue, 0x5a96dc}));
}

TEST_F(RecolorKindsTest, ATruecolorPngKeepsItsOtherChunks)
{
    // Columns 0, 3 and 6 are Sky and the other six Brick, so the rule changes 6 x 5 = 30 pixels.
    const QImage picture = pictureOf(9, 5, [](int x, int) { return x % 3 ? Brick : Sky; });
    const QByteArray before = pngWithAncillaryChunks(picture);
    writeBytes(path("tile.png"), before);
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "tile.png", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 30, files failed: 0\n");
    EXPECT_EQ(chunksButPixels(bytesOf(path("out/tile.png"))), chunksButPixels(before));
}

TEST_F(RecolorKindsTest, APngThatLoadsDespiteABrokenEndIsVerifiedAsItLoads)
{
    // The IEND chunk's checksum is wrong: Tintora loads the picture, as its pixels are whole,
    // and the written file keeps that chunk as it was.
    const QImage picture = pictureOf(9, 5, [](int x, int) { return x % 3 ? Brick : Sky; });
    QByteArray before;
    QBuffer buffer(&before);
    buffer.open(QIODevice::WriteOnly);
    // Converting to RGB888 first makes the PNG store colors directly, so the recolor has no
    // palette to patch.
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "png"));
    // XOR with 0xFF flips every bit, so the checksum's last byte is sure to differ whatever it
    // was.
    before[before.size() - 1] = static_cast<char>(before[before.size() - 1] ^ 0xFF);
    writeBytes(path("tile.png"), before);
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "tile.png", "-o", "out", "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 30, files failed: 0\n");
    // An IEND chunk is 12 bytes: length, type and checksum of four each, with no data. Comparing
    // them proves the wrong checksum was carried over and not mended.
    EXPECT_TRUE(bytesOf(path("out/tile.png")).endsWith(before.right(12)));
}

TEST_F(RecolorKindsTest, TransparentPixelsAreNotCountedByADryRun)
{
    QImage sprite(4, 4, QImage::Format_ARGB32);
    // All 16 pixels are 0,0,0 in color, so alpha alone tells them apart. The rule's count of 2 is
    // the opaque pixel and the one with alpha 9: faint still counts, and only the 14 with alpha 0
    // are left out.
    sprite.fill(qRgba(0, 0, 0, 0));
    sprite.setPixel(1, 1, qRgba(0, 0, 0, 255));
    sprite.setPixel(2, 1, qRgba(0, 0, 0, 9));
    ASSERT_TRUE(sprite.save(path("sprite.png")));
    writeText(path("r.txt"), "tintora-recipe 1\n0,0,0 -> 20,12,8\n");

    const ProcessRun run = recolor({"r.txt", "sprite.png", "--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "sprite.png\t1\t0,0,0 -> 20,12,8\t2\n");
}

TEST_F(RecolorKindsTest, ABigPalettePictureIsNotDecodedAndItsPixelsAreNotCounted)
{
    // 4096 x 4096 at one bit a pixel: recolored in its palette without its pixels ever decoded.
    QImage sheet(4096, 4096, QImage::Format_Mono);
    sheet.setColorTable({qRgb(170, 60, 40), qRgb(0, 0, 0)});
    // Index 0 is Brick, so every pixel shows the color the rule changes. That is why the checked
    // run below reports 4096 x 4096 = 16777216 pixels, while this one reports one palette entry
    // and no pixels.
    sheet.fill(0);
    ASSERT_TRUE(sheet.save(path("sheet.png")));
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "sheet.png", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err,
              "big pictures recolored in their palettes alone, their pixels not counted (--dry-run counts them): "
              "1 files, 1 palette entries changed\n"
              "files recolored: 1, pixels changed: 0, files failed: 0\n");
    EXPECT_EQ(chunksButPalette(bytesOf(path("out/sheet.png"))), chunksButPalette(bytesOf(path("sheet.png"))));

    // Checked, it is decoded after all, and its pixels are counted like any other's.
    const ProcessRun verified = recolor({"r.txt", "sheet.png", "-o", "checked", "--verify"});
    ASSERT_EQ(verified.exitCode, 0) << verified.err.toStdString();
    EXPECT_EQ(verified.err, "files recolored: 1, pixels changed: 16777216, files failed: 0\n");
}

// A small palette picture whose pixels do not decode is damaged, as census and --dry-run say:
// its table alone is no reason to write it, checked or not.
TEST_F(RecolorKindsTest, ASmallPalettePictureThatDoesNotDecodeFails)
{
    QByteArray damaged = indexedPng(4, {Brick, Moss, Sky, Night});
    const auto chunks = pngChunks(damaged);
    ASSERT_TRUE(chunks.ok());
    for (const PngChunk& chunk : *chunks) {
        if (chunk.type == "IDAT") {
            // The new data has the old length, so the chunk fills the same range and the file
            // keeps its size. Bytes of 0xff are no valid zlib header, so the chunk list still
            // reads but the pixels cannot be unpacked.
            damaged.replace(chunk.offset, chunk.endOffset() - chunk.offset, pngChunk("IDAT", QByteArray(chunk.length, '\xff')));
            break;
        }
    }
    writeBytes(path("tile.png"), damaged);
    writeText(path("r.txt"), "tintora-recipe 1\n60,90,30 -> 1,2,3\n");
    // Both runs name the same output folder, so the first must leave nothing there or the second's
    // check for a missing file would fail as well.
    for (const QStringList& how : {QStringList{"-o", "out"}, QStringList{"-o", "out", "--verify"}}) {
        SCOPED_TRACE(how.join(' ').toStdString());
        const ProcessRun run = recolor(QStringList{"r.txt", "tile.png"} + how);
        EXPECT_EQ(run.exitCode, 1);
        // The match ends at the bracket, leaving the decoder's own reason open.
        EXPECT_TRUE(run.err.contains("tintora: Cannot load \"tile.png\": the file is damaged (")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith("files recolored: 0, pixels changed: 0, files failed: 1\n")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out/tile.png")));
    }
}

}  // namespace
}  // namespace tintora::test
