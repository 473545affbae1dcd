// A picture file's top-left tile, read without the rest of the picture, is the corner of the
// whole picture for every format, and a file cut short is still refused.

#include "pictures/picture_file.h"
#include "pictures/png_top_left.h"

#include "bmp/bmp.h"
#include "support/file_contents.h"
#include "support/scratch_dirs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

using test::writeBytes;


// A picture larger than a tile in both directions, every pixel unlike its neighbours.
QImage largePicture(QImage::Format format, QSize size = {300, 200})
{
    // Drawn as ARGB32 and converted at the end, because setPixel on a palette format takes a color
    // index and not a color.
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixel (1, 0), for example, is red 7, green 1, blue 1 at alpha 3. Alpha is 0 down the
            // first column, so formats with alpha put transparent and faint pixels inside the
            // tile.
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, (x ^ y) & 0xff, (x * 3) & 0xff));
        }
    }
    return picture.convertToFormat(format);
}

QByteArray encoded(const QImage& picture, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(progressive);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

// The colors alone: a picture's color space is no part of what a tile shows.
std::vector<QRgb> pixelsOf(const QImage& picture)
{
    // QImage::pixel gives 8-bit ARGB whatever the format, so pictures stored differently can be
    // compared, row after row. The size is not part of the result beyond the number of pixels.
    std::vector<QRgb> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            pixels.push_back(picture.pixel(x, y));
        }
    }
    return pixels;
}

class PictureFileTopLeftTest : public ::testing::Test {
protected:
    // The tests write and load their files by bare names, so this has to live as long as the test
    // body. GoogleTest builds a new fixture for each test, so none sees another's files.
    test::TemporaryCurrentDir m_dir;
};

TEST_F(PictureFileTopLeftTest, TheTileOfALargePictureIsTheCornerOfTheWholePicture)
{
    // The name is both the file written and the trace shown on a failure. The cases vary channel
    // depth, palette, alpha and row order, since each can take its own way to the corner.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"rgb.png", encoded(largePicture(QImage::Format_RGB32), "png")},
        {"rgba.png", encoded(largePicture(QImage::Format_ARGB32), "png")},
        {"indexed.png", encoded(largePicture(QImage::Format_Indexed8), "png")},
        {"grey16.png", encoded(largePicture(QImage::Format_Grayscale16), "png")},
        {"rgb48.png", encoded(largePicture(QImage::Format_RGBX64), "png")},
        {"rgba64.png", encoded(largePicture(QImage::Format_RGBA64), "png")},
        {"grey.png", encoded(largePicture(QImage::Format_Grayscale8), "png")},
        {"mono.png", encoded(largePicture(QImage::Format_Mono), "png")},
        {"baseline.jpg", encoded(largePicture(QImage::Format_RGB32), "jpeg")},
        {"progressive.jpg", encoded(largePicture(QImage::Format_RGB32), "jpeg", true)},
        {"bottom-up.bmp", encodeBmp24(largePicture(QImage::Format_RGB32))},
        // Large enough that only their corner's rows are read.
        {"indexed.bmp", encoded(largePicture(QImage::Format_Indexed8, {700, 500}), "bmp")},
        {"mono.bmp", encoded(largePicture(QImage::Format_Mono, {3000, 900}), "bmp")},
        {"argb.bmp", encoded(largePicture(QImage::Format_ARGB32, {700, 500}), "bmp")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(QLatin1String(name), bytes);
        const PictureLoad whole = loadPictureFile(QLatin1String(name));
        const PictureLoad tile = loadPictureFile(QLatin1String(name), PictureExtent::TopLeftTile);
        ASSERT_TRUE(whole && tile);
        // A side of 32 or less would let copy() reach past the edge or take the whole picture, and
        // the comparison would then say nothing about reading only a corner.
        EXPECT_GT(whole->width(), 32);
        EXPECT_GT(whole->height(), 32);
        // The tile is RGB32 even for the files with alpha. pixel() reports alpha 255 for that
        // format, so the comparison below also requires the whole read to be opaque there.
        EXPECT_EQ(tile->format(), QImage::Format_RGB32);
        EXPECT_EQ(pixelsOf(*tile), pixelsOf(whole->copy(0, 0, 32, 32)));
    }
}

// Every 16-bit level, grey and in each color channel, narrowed to 8 bits as Qt narrows it.
TEST_F(PictureFileTopLeftTest, SixteenBitPngLevelsBecomeTheColorsQtGives)
{
    QImage grey(256, 256, QImage::Format_Grayscale16);
    QImage color(256, 256, QImage::Format_RGBX64);
    for (int y = 0; y < 256; ++y) {
        auto* greyLine = reinterpret_cast<quint16*>(grey.scanLine(y));
        auto* colorLine = reinterpret_cast<QRgba64*>(color.scanLine(y));
        for (int x = 0; x < 256; ++x) {
            // The 256 x 256 pixels count through all 65536 levels once: pixel (2, 1) holds 258.
            const auto level = static_cast<quint16>(y * 256 + x);
            greyLine[x] = level;
            // Inverting and XOR with a constant both map the 16-bit range onto itself one to one,
            // so each channel still meets every level, but the three differ within a pixel. Level
            // 0 gives 0, 65535 and 21845, which would show swapped channels.
            colorLine[x] = QRgba64::fromRgba64(level, static_cast<quint16>(~level), static_cast<quint16>(level ^ 0x5555), 0xffff);
        }
    }
    for (const QImage& picture : {grey, color}) {
        SCOPED_TRACE(picture.format());
        const QByteArray bytes = encoded(picture, "png");
        // The size asked for is the whole picture, not 32 x 32, so that no level is left out of
        // the comparison.
        const auto read = readPngTopLeft(bytes, QSize(256, 256));
        ASSERT_TRUE(read) << read.fault().detail.toStdString();
        EXPECT_EQ(pixelsOf(*read), pixelsOf(QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32)));
    }
}

// Every 16-bit alpha: narrowed as Qt narrows it, except that no alpha above 0 becomes 0, so that
// the tile counts a faint pixel as a whole read does, as visible.
TEST_F(PictureFileTopLeftTest, SixteenBitAlphaAboveZeroStaysAboveZero)
{
    QImage picture(256, 256, QImage::Format_RGBA64);
    for (int y = 0; y < 256; ++y) {
        auto* line = reinterpret_cast<QRgba64*>(picture.scanLine(y));
        for (int x = 0; x < 256; ++x) {
            const auto level = static_cast<quint16>(y * 256 + x);
            // Alpha and green both take the level while red runs the other way and blue stays put,
            // so faint pixels have colors that must survive beside a tiny alpha.
            line[x] = QRgba64::fromRgba64(static_cast<quint16>(~level), level, 40000, level);
        }
    }
    const QByteArray bytes = encoded(picture, "png");
    const auto read = readPngTopLeft(bytes, QSize(256, 256));
    ASSERT_TRUE(read) << read.fault().detail.toStdString();
    const QImage qts = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    for (int level = 0; level < 65536; ++level) {
        // Undoes the layout above: level 258 is at x = 258 % 256 = 2, y = 258 / 256 = 1.
        const QRgb got = read->pixel(level % 256, level / 256);
        const QRgb want = qts.pixel(level % 256, level / 256);
        // qRgb sets alpha to 255 on both sides, so this line compares colors alone and the next
        // one alpha alone. ASSERT stops at the first bad level instead of reporting thousands.
        ASSERT_EQ(qRgb(qRed(got), qGreen(got), qBlue(got)), qRgb(qRed(want), qGreen(want), qBlue(want))) << level;
        // Level 1 narrows to 0 in Qt's picture and must be 1 here; level 0 must stay 0; level
        // 65535 is 255 in both.
        ASSERT_EQ(qAlpha(got), level > 0 ? std::max(1, qAlpha(want)) : 0) << level;
    }
}

TEST_F(PictureFileTopLeftTest, AnInterlacedPngGivesTheCornerOfTheWholePicture)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    writeBytes(QStringLiteral("plain.png"), encoded(largePicture(QImage::Format_RGB32), "png"));
    QProcess process;
    process.start(convert, {QStringLiteral("plain.png"), QStringLiteral("-interlace"), QStringLiteral("PNG"),
                            QStringLiteral("interlaced.png")});
    // False if convert did not start or has not ended after 30 seconds. The exit code is only
    // meaningful after this check.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const PictureLoad whole = loadPictureFile(QStringLiteral("interlaced.png"));
    const PictureLoad tile = loadPictureFile(QStringLiteral("interlaced.png"), PictureExtent::TopLeftTile);
    ASSERT_TRUE(whole && tile);
    EXPECT_EQ(tile->format(), QImage::Format_RGB32);
    EXPECT_EQ(pixelsOf(*tile), pixelsOf(whole->copy(0, 0, 32, 32)));
}

TEST_F(PictureFileTopLeftTest, APictureSmallerThanATileIsReadWhole)
{
    // 20 x 7 is below the tile's 32 in both directions. A result padded to a full tile would have
    // 1024 pixels instead of 140 and fail the comparison.
    const QImage small = largePicture(QImage::Format_RGB32).copy(0, 0, 20, 7);
    writeBytes(QStringLiteral("small.png"), encoded(small, "png"));
    const PictureLoad tile = loadPictureFile(QStringLiteral("small.png"), PictureExtent::TopLeftTile);
    ASSERT_TRUE(tile);
    EXPECT_EQ(pixelsOf(*tile), pixelsOf(small));
}

TEST_F(PictureFileTopLeftTest, AFileCutShortIsRefusedThoughTheTileIsAllThere)
{
    for (const char* name : {"short.bmp", "short.png"}) {
        SCOPED_TRACE(name);
        const QImage picture = largePicture(QImage::Format_RGB32);
        QByteArray bytes = QByteArrayView(name).endsWith(".bmp") ? encodeBmp24(picture) : encoded(picture, "png");
        // Drops the last third. The PNG loses its IEND chunk and the end of its pixel data, so a
        // reader that stopped once it had the tile's rows would not notice unless it checked the
        // rest.
        bytes.chop(bytes.size() / 3);
        writeBytes(QLatin1String(name), bytes);
        const PictureLoad tile = loadPictureFile(QLatin1String(name), PictureExtent::TopLeftTile);
        ASSERT_FALSE(tile);
        // The kind matters as well as the refusal: the file was found and opened, so the fault has
        // to be its content.
        EXPECT_EQ(tile.fault().kind, PictureFaultKind::Damaged);
    }
}

}  // namespace
}  // namespace tintora
