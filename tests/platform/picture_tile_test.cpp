// A picture file's top-left tile, read without the rest of the picture, is the corner of the
// whole picture for every format, and a file cut short is still refused.

#include "platform/picture_file.h"

#include "bmp/bmp.h"
#include "support/scratch_dirs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace tintora {
namespace {

// A picture larger than a tile in both directions, every pixel unlike its neighbours.
QImage largePicture(QImage::Format format)
{
    // Drawn in 32-bit form first, because setPixel on an indexed image expects a table index
    // instead of a color. The conversion at the end then yields the wanted format.
    QImage picture(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, (x ^ y) & 0xff, (x * 3) & 0xff));
        }
    }
    return picture.convertToFormat(format);
}

// Encodes in memory through QImageWriter. A failed write is reported with EXPECT, since ASSERT
// can't be used in a function that returns a value.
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

// The file is closed when it goes out of scope, so all bytes are written out before a test loads
// it.
void writeAll(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class PictureTileTest : public ::testing::Test {
protected:
    // The tests name their files without a directory, so they rely on the current directory held
    // by this member.
    test::TemporaryCurrentDir m_dir;
};

TEST_F(PictureTileTest, TheTileOfALargePictureIsTheCornerOfTheWholePicture)
{
    // The cases vary in how early the top rows can be known: a progressive JPEG refines the whole
    // picture scan by scan, and a bottom-up BMP stores its top rows last.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"rgb.png", encoded(largePicture(QImage::Format_RGB32), "png")},
        {"rgba.png", encoded(largePicture(QImage::Format_ARGB32), "png")},
        {"indexed.png", encoded(largePicture(QImage::Format_Indexed8), "png")},
        {"grey16.png", encoded(largePicture(QImage::Format_Grayscale16), "png")},
        {"baseline.jpg", encoded(largePicture(QImage::Format_RGB32), "jpeg")},
        {"progressive.jpg", encoded(largePicture(QImage::Format_RGB32), "jpeg", true)},
        {"bottom-up.bmp", encodeBmp24(largePicture(QImage::Format_RGB32))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeAll(QLatin1String(name), bytes);
        const PictureLoad whole = loadPictureFile(QLatin1String(name));
        const PictureLoad tile = loadPictureFile(QLatin1String(name), PictureExtent::TopLeftTile);
        ASSERT_TRUE(whole && tile);
        EXPECT_EQ(whole->size(), QSize(300, 200));
        EXPECT_EQ(tile->format(), QImage::Format_RGB32);
        // The reference is the corner of the loaded picture, not of the source, because JPEG
        // changes pixel values when it encodes.
        EXPECT_EQ(*tile, whole->copy(0, 0, 32, 32));
    }
}

TEST_F(PictureTileTest, APictureSmallerThanATileIsReadWhole)
{
    const QImage small = largePicture(QImage::Format_RGB32).copy(0, 0, 20, 7);
    writeAll(QStringLiteral("small.png"), encoded(small, "png"));
    const PictureLoad tile = loadPictureFile(QStringLiteral("small.png"), PictureExtent::TopLeftTile);
    ASSERT_TRUE(tile);
    // The result stays 20 by 7, with no padding to the size of a tile.
    EXPECT_EQ(*tile, small);
}

TEST_F(PictureTileTest, AFileCutShortIsRefusedThoughTheTileIsAllThere)
{
    for (const char* name : {"short.bmp", "short.png"}) {
        SCOPED_TRACE(name);
        const QImage picture = largePicture(QImage::Format_RGB32);
        QByteArray bytes = QByteArrayView(name).endsWith(".bmp") ? encodeBmp24(picture) : encoded(picture, "png");
        // Dropping the last third leaves the header intact, so the loader can't refuse the file by
        // its first bytes and has to notice the missing end.
        bytes.chop(bytes.size() / 3);
        writeAll(QLatin1String(name), bytes);
        const PictureLoad tile = loadPictureFile(QLatin1String(name), PictureExtent::TopLeftTile);
        // The fault is read only once the load is known to have failed.
        ASSERT_FALSE(tile);
        EXPECT_EQ(tile.fault().kind, PictureFaultKind::Damaged);
    }
}

}  // namespace
}  // namespace tintora
