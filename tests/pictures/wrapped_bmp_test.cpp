// A BMP file that wraps a PNG or JPEG picture loads as that picture, read by its own format's
// reader: its colors with alpha dropped, never blended, and a damaged one named as such.

#include "pictures/picture_file.h"

#include "bmp/bmp_file_builder.h"
#include "support/file_contents.h"
#include "support/scratch_dirs.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace tintora {
namespace {

using namespace bmp_test;

QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "png"));
    return png;
}

// Builds a BMP whose pixel data is a complete PNG file. Bit count 0 leaves the color depth to the
// embedded picture, and compression 5 is the BMP format's BI_PNG. Both callers pass the PNG's own
// width.
QByteArray wrappingBmp(const QByteArray& png, int width)
{
    BmpFile file;
    file.width = width;
    file.bitCount = 0;
    file.compression = 5;
    file.pixels = png;
    return writeBmp(file);
}

class WrappedBmpTest : public ::testing::Test {
protected:
    test::TemporaryCurrentDir m_dir;
};

TEST_F(WrappedBmpTest, AWrappedPngLoadsWithItsColorsAndNoAlpha)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 255));
    // Fully transparent yet colored: blending over a background would lose 200, 100, 50, so
    // finding that color again shows that alpha was only dropped. ARGB32 is not premultiplied, so
    // the color survives at alpha 0.
    picture.setPixel(1, 0, qRgba(200, 100, 50, 0));
    test::writeBytes("wrapped.bmp", wrappingBmp(pngOf(picture), 2));
    for (const PictureExtent extent : {PictureExtent::Whole, PictureExtent::TopLeftTile}) {
        const PictureLoad loaded = loadPictureFile("wrapped.bmp", extent);
        ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
        EXPECT_EQ(loaded->format(), QImage::Format_RGB32);
        EXPECT_EQ(loaded->pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(loaded->pixel(1, 0), qRgb(200, 100, 50));
    }
    // The format reported is the outer file's, not that of the PNG inside.
    const StoredLoad stored = readStoredPicture("wrapped.bmp");
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->format, "bmp");
}

TEST_F(WrappedBmpTest, ADamagedWrappedPngIsNamedAsSuch)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    // Twenty bytes hold the 8-byte PNG signature, the 8-byte head of the IHDR chunk and the width.
    // The cut falls before the height, so the data still starts as a PNG but has no complete
    // header.
    test::writeBytes("cut.bmp", wrappingBmp(pngOf(picture).first(20), 40));
    const PictureLoad loaded = loadPictureFile("cut.bmp", PictureExtent::TopLeftTile);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.fault().kind, PictureFaultKind::Damaged);
    EXPECT_EQ(loaded.fault().detail, "the embedded PNG picture cannot be read");
}

// The suite's two wrapping files, against their references.
TEST_F(WrappedBmpTest, TheSuitesWrappedFilesLoadAsTheirReferences)
{
    const QString suite = QStringLiteral(TINTORA_BMP_SUITE_DIR);
    for (const auto& [file, reference] : {std::pair{"q/rgb24png.bmp", "rgb24.png"}, std::pair{"q/rgb24jpeg.bmp", "rgb24.jpg"}}) {
        SCOPED_TRACE(file);
        const PictureLoad loaded = loadPictureFile(suite + "/" + file);
        ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
        // QImage equality also compares formats, so the reference is brought to RGB32 first.
        const QImage expected = QImage(suite + "/ref/" + reference).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(*loaded, expected);
    }
}

}  // namespace
}  // namespace tintora
