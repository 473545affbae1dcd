// Every format Qt can write on this machine loads, each to the pixels it holds.

#include "pictures/picture_file.h"
#include "pictures/qt_color.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <iostream>

namespace tintora {
namespace {

// Eight flat colors in blocks, so palette formats keep them all.
QImage blocks()
{
    static const QRgb colors[] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(200, 30, 40), qRgb(20, 180, 60),
                                  qRgb(30, 40, 220), qRgb(250, 240, 10),  qRgb(128, 64, 32), qRgb(90, 200, 210)};
    QImage picture(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // x / 10 is 0 to 3 and 4 * (y / 12) is 0 or 4, so each of the eight colors fills one
            // 10 x 12 block. Pixel (25, 13) takes entry 2 + 4 = 6, (128, 64, 32).
            picture.setPixel(x, y, colors[(x / 10 + 4 * (y / 12)) % 8]);
        }
    }
    return picture;
}

TEST(PictureFormats, EveryFormatQtWritesLoadsToItsPixels)
{
    const struct {
        const char* format;
        const char* suffix;
        bool lossy;  // then Qt's own reading of the file is the oracle
    } cases[] = {
        {"png", "png", false}, {"gif", "gif", false},  {"jpeg", "jpg", true}, {"ppm", "ppm", false},
        {"xpm", "xpm", false}, {"tga", "tga", false},  {"tiff", "tif", false}, {"webp", "webp", true},
        {"ico", "ico", false},
    };
    // Depends on the image plugins installed, so a format missing here is passed over and is not a
    // failure.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    test::TemporaryCurrentDir dir;
    const QImage original = blocks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        if (!writable.contains(c.format)) {
            std::cout << "Qt cannot write " << c.format << " here\n";
            continue;
        }
        const QString name = QStringLiteral("blocks.") + QLatin1String(c.suffix);
        QImageWriter writer(name, c.format);
        ASSERT_TRUE(writer.write(original)) << writer.errorString().toStdString();

        const PictureLoad loaded = loadPictureFile(name);
        ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
        // A lossy file cannot be relied on to give back the original, so Qt's decoding of the same
        // file, made opaque, takes its place.
        const QImage expected = c.lossy ? opaqueRgb32(QImageReader(name, c.format).read()) : original;
        ASSERT_EQ(loaded->size(), expected.size());
        EXPECT_EQ(*loaded, expected.convertToFormat(QImage::Format_RGB32));
    }
}

// An uncompressed 24-bit TGA 2.0, top row first, written by hand: Qt reads TGA but cannot write
// it, and reads only files with the 2.0 footer.
QByteArray tgaOf(const QImage& picture)
{
    // The bytes of the 18-byte header left at zero mean no image id, no color map and an origin at
    // 0. Sizes are stored low byte first: width 40 gives bytes 40 and 0.
    QByteArray file(18, '\0');
    file[2] = 2;  // uncompressed true-color
    file[12] = static_cast<char>(picture.width() & 0xff);
    file[13] = static_cast<char>(picture.width() >> 8);
    file[14] = static_cast<char>(picture.height() & 0xff);
    file[15] = static_cast<char>(picture.height() >> 8);
    file[16] = 24;
    file[17] = 0x20;  // top-left origin
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // TGA stores blue first, and its rows follow each other without padding.
            file.append(static_cast<char>(qBlue(c))).append(static_cast<char>(qGreen(c))).append(static_cast<char>(qRed(c)));
        }
    }
    // The 26-byte footer: two 4-byte offsets at zero for absent extension and developer areas, the
    // 17-character signature, and a closing zero. With 40 x 24 pixels the file is 18 + 2,880 + 26
    // = 2,924 bytes.
    file.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.", 17).append('\0');
    return file;
}

TEST(PictureFormats, ATgaFileLoadsByItsSuffix)
{
    test::TemporaryCurrentDir dir;
    // A TGA header has no signature at the start, so the suffix is what points to the format.
    QFile file(QStringLiteral("blocks.tga"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tgaOf(blocks()));
    // Closed before the load, so that no bytes are still waiting in the buffer.
    file.close();
    const PictureLoad loaded = loadPictureFile(QStringLiteral("blocks.tga"));
    ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
    EXPECT_EQ(*loaded, blocks());
}

// Qt's reader would give a 16-bit TGA's 5-bit levels unscaled, and most of its pixels as
// transparent: such a file is refused, in the window and on the command line alike.
TEST(PictureFormats, ATgaOfFifteenOrSixteenBitsIsRefusedAsNotExact)
{
    test::TemporaryCurrentDir dir;
    for (const int bits : {15, 16}) {
        QByteArray file = tgaOf(blocks());
        file[16] = static_cast<char>(bits);
        const QString name = QStringLiteral("blocks%1.tga").arg(bits);
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const PictureLoad loaded = loadPictureFile(name);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loadFaultText(loaded.fault()),
                  QStringLiteral("Cannot load \"%1\": it is a TGA of 15 or 16 bits a color: its colors cannot be read exactly.").arg(name));
    }
}

// Qt's icon reader multiplies each color by its alpha, so a half-transparent pixel's stored
// color is lost: such an icon is refused. One whose pixels are all opaque or all hidden reads.
TEST(PictureFormats, AnIconOfHalfTransparentPixelsIsRefusedAsNotExact)
{
    test::TemporaryCurrentDir dir;
    QImage icon = blocks().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(icon.save(QStringLiteral("opaque.ico"), "ico"));
    icon.setPixel(3, 4, qRgba(200, 100, 50, 3));
    ASSERT_TRUE(icon.save(QStringLiteral("faint.ico"), "ico"));

    const PictureLoad opaque = loadPictureFile(QStringLiteral("opaque.ico"));
    ASSERT_TRUE(opaque.ok()) << loadFaultText(opaque.fault()).toStdString();
    EXPECT_EQ(*opaque, blocks());
    const PictureLoad faint = loadPictureFile(QStringLiteral("faint.ico"));
    ASSERT_FALSE(faint.ok());
    EXPECT_EQ(loadFaultText(faint.fault()).toStdString(),
              "Cannot load \"faint.ico\": it is a picture (ICO) whose half-transparent colors Qt's reader gives "
              "multiplied by their alpha: its colors cannot be read exactly.");
}

// A grey TIFF of 4 x 1 pixels with unassociated alpha (grey 200 at alpha 3, 100 hidden, 50
// opaque, 10 at half), chunky and uncompressed, as any tool writes one.
QByteArray greyAlphaTiff()
{
    QByteArray file("II*\0", 4);
    const auto put16 = [&](int v) { file += static_cast<char>(v & 0xff); file += static_cast<char>(v >> 8); };
    const auto put32 = [&](quint32 v) { put16(static_cast<int>(v & 0xffff)); put16(static_cast<int>(v >> 16)); };
    put32(8);
    const struct {
        int tag;
        int type;  // 3 SHORT, 4 LONG
        int count;
        quint32 value;  // inline: two SHORTs as low and high half
    } tags[] = {{256, 4, 1, 4}, {257, 4, 1, 1}, {258, 3, 2, 8 | (8u << 16)}, {259, 3, 1, 1}, {262, 3, 1, 1},
                {273, 4, 1, 8 + 2 + 10 * 12 + 4}, {277, 3, 1, 2}, {278, 4, 1, 1}, {279, 4, 1, 8}, {338, 3, 1, 2}};
    put16(10);
    for (const auto& t : tags) {
        put16(t.tag);
        put16(t.type);
        put32(static_cast<quint32>(t.count));
        put32(t.value);
    }
    put32(0);
    file += QByteArray::fromHex("c803" "6400" "32ff" "0a80");
    return file;
}

// Qt's TIFF reader gives it as a picture without alpha that still holds the alpha: the census
// would hide a pixel that recolor writes visible. It is refused.
TEST(PictureFormats, AGreyTiffWithAlphaIsRefusedAsNotExact)
{
    if (!QImageReader::supportedImageFormats().contains("tiff")) {
        GTEST_SKIP() << "Qt reads no TIFF here";
    }
    test::TemporaryCurrentDir dir;
    QFile out(QStringLiteral("grey.tif"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(greyAlphaTiff());
    out.close();
    const PictureLoad loaded = loadPictureFile(QStringLiteral("grey.tif"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loadFaultText(loaded.fault()).toStdString(),
              "Cannot load \"grey.tif\": it is a picture (TIFF) whose alpha Qt's reader gives in a picture said to have "
              "none: its colors cannot be read exactly.");
}

TEST(PictureFormats, ASuffixThatNamesNoFormatOfTheContentIsOnlyAHint)
{
    test::TemporaryCurrentDir dir;
    // The format is named, as save would otherwise choose it from the .tga suffix. A reader that
    // went by the suffix alone would take the PNG signature for a TGA header.
    ASSERT_TRUE(blocks().save(QStringLiteral("really_png.tga"), "png"));
    const PictureLoad loaded = loadPictureFile(QStringLiteral("really_png.tga"));
    ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
    EXPECT_EQ(*loaded, blocks());
}

}  // namespace
}  // namespace tintora
