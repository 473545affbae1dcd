// A whole picture read for the sheet view: the same pixels as a whole load, its own bound above
// the tile loader's, rows that come in as a PNG is decoded, and damaged files refused.

#include "pictures/sheet_picture.h"

#include "bmp/bmp.h"
#include "pictures/picture_file.h"
#include "pictures/qt_color.h"
#include "support/file_contents.h"
#include "support/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::pictureOf;

// Red and green are masked to a byte, so they wrap as x and y grow: the pixel at (3, 2) has red 3
// * 7 + 2 = 23 and green 2 * 5 + 3 * 3 = 19.
QImage colorful(int width, int height)
{
    return pictureOf(width, height, [](int x, int y) { return makeColor((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, x ^ y); });
}

// Returns null when the read cannot start, so callers assert the pointer before using it.
// Otherwise it returns only once the read has finished, and the whole picture can be compared.
std::shared_ptr<SheetRead> readWhole(const QString& name)
{
    SheetRead::Start started = SheetRead::start(name);
    EXPECT_TRUE(started.ok()) << (started.ok() ? std::string() : loadFaultText(started.fault()).toStdString());
    if (!started) {
        return nullptr;
    }
    std::shared_ptr<SheetRead> sheet = *started;
    EXPECT_TRUE(sheet->waitForRows(sheet->size().height(), std::chrono::seconds(20)));
    // Having every row does not count as the end of the read: the fault is looked at only after
    // finished() turns true.
    while (!sheet->finished()) {
        // No picture has INT_MAX rows, so this is a wait of up to 10 ms between two looks at
        // finished().
        sheet->waitForRows(INT_MAX, std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(sheet->fault());
    return sheet;
}

class SheetPictureTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Each test gets its own fixture and so its own directory, which is deleted with its files
    // when the fixture goes.
    QTemporaryDir m_dir;
};

TEST_F(SheetPictureTest, EveryFormatGivesThePixelsAWholeLoadGives)
{
    // With alpha, so that a picture read made opaque keeps its stored colors as a tile load does.
    QImage picture(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, (x ^ y) & 0xff, (x * 3) & 0xff));
        }
    }
    for (const char* format : {"png", "bmp", "tiff", "ppm"}) {
        SCOPED_TRACE(format);
        const QString name = path(QStringLiteral("sheet.") + QLatin1String(format));
        if (format == QByteArray("bmp")) {
            test::writeBytes(name, encodeBmp24(picture));
        } else if (format == QByteArray("tiff")) {
            // Qt's TIFF reader gives half-transparent colors multiplied by their alpha, and such
            // a picture is refused as not exact: an opaque one.
            ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32).save(name, format));
        } else {
            ASSERT_TRUE(picture.save(name, format));
        }
        const std::shared_ptr<SheetRead> sheet = readWhole(name);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->picture().format(), QImage::Format_RGB32);
        EXPECT_EQ(sheet->picture(), *loadPictureFile(name));
    }
}

// The pixels of alpha 0 are known, for the preview to leave them as recolor leaves them, from a
// PNG decoded row by row and from a picture decoded at once; the picture itself is opaque.
TEST_F(SheetPictureTest, ThePixelsThatShowNoColorAreKnown)
{
    QImage picture = colorful(100, 70).convertToFormat(QImage::Format_ARGB32);
    const auto hiddenAt = [](int x, int y) { return (x * 3 + y) % 11 == 0; };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (hiddenAt(x, y)) {
                picture.setPixel(x, y, picture.pixel(x, y) & 0x00FFFFFFu);
            }
        }
    }
    for (const char* format : {"png", "webp"}) {
        SCOPED_TRACE(format);
        const QString name = path(QStringLiteral("hidden.") + QLatin1String(format));
        if (!picture.save(name, format, 100)) {
            continue;  // no WebP writer here
        }
        const std::shared_ptr<SheetRead> sheet = readWhole(name);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->picture().format(), QImage::Format_RGB32);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                wrong += sheet->hidden().hidden(x, y) != hiddenAt(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SheetPictureTest, APngsRowsComeInFromTheTopAndAnInterlacedOneAtOnce)
{
    const QImage picture = colorful(500, 1500);
    const QString plain = path(QStringLiteral("plain.png"));
    ASSERT_TRUE(picture.save(plain));
    const std::shared_ptr<SheetRead> sheet = readWhole(plain);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowsReady(), 1500);
    EXPECT_EQ(sheet->picture(), opaqueRgb32(picture));

    const QString interlaced = path(QStringLiteral("interlaced.png"));
    QImageWriter writer(interlaced, "png");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(picture));
    const std::shared_ptr<SheetRead> whole = readWhole(interlaced);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->picture(), opaqueRgb32(picture));
}

TEST_F(SheetPictureTest, ASheetAboveTheTileLoadersBoundIsReadAndQtsLimitIsPutBack)
{
    // 6000 x 6000 is past Qt's default allocation limit, which bounds the tile loader.
    const int limit = QImageReader::allocationLimit();
    // Red and green repeat every 256 pixels, so blue carries the block: (0, 0) and (256, 0) differ
    // only in blue, 0 against 1, and a shift by one block along a row would show.
    const QImage picture = pictureOf(6000, 6000, [](int x, int y) { return makeColor(x & 0xff, y & 0xff, (x / 256) ^ (y / 256)); });
    const QString name = path(QStringLiteral("big.bmp"));
    test::writeBytes(name, encodeBmp24(picture));
    // At four bytes a pixel this picture needs 144,000,000 bytes, more than the 128 MiB
    // (134,217,728 bytes) Qt allows by default.
    EXPECT_FALSE(loadPictureFile(name).ok());
    const std::shared_ptr<SheetRead> sheet = readWhole(name);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->picture(), picture);
    // The limit is one value for the whole process, so a raised one left behind would also loosen
    // later tile loads.
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// A PNG that is all header: a size past the bound is refused before anything is decoded.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // Appends the highest byte first, as PNG stores its numbers: 8193 becomes 00 00 20 01.
    const auto be32 = [&](quint32 v) {
        for (int shift : {24, 16, 8, 0}) {
            bytes += char((v >> shift) & 0xff);
        }
    };
    // The length of the chunk's data: four bytes each for width and height, and the five after
    // them.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    // The explicit length keeps the zero bytes; without it the array would end before the first of
    // them.
    bytes += QByteArray("\x08\x02\x00\x00\x00", 5);
    be32(0);  // the checksum, never read
    be32(0);
    bytes += "IEND";
    be32(0);
    return bytes;
}

TEST_F(SheetPictureTest, RefusesWhatIsTooLargeCutShortOrNoPicture)
{
    const QString huge = path(QStringLiteral("huge.png"));
    // One column past the bound, with the height exactly on it.
    test::writeBytes(huge, pngHeaderOnly(8193, 8192));
    const SheetRead::Start tooLarge = SheetRead::start(huge);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.fault().kind, PictureFaultKind::PictureTooLarge);
    EXPECT_EQ(loadFaultText(tooLarge.fault()),
              QStringLiteral("Cannot load \"%1\": the picture is too large (8193 x 8192 pixels, more than 8192 x 8192).").arg(huge));

    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(colorful(200, 200).save(&buffer, "png"));
    }
    const QString cut = path(QStringLiteral("cut.png"));
    test::writeBytes(cut, png.left(png.size() / 2));
    const SheetRead::Start started = SheetRead::start(cut);
    // A cut file may be refused at the start or fail during decoding; either way the fault ends up
    // in why.
    std::optional<PictureFault> why = started.ok() ? std::nullopt : std::optional<PictureFault>(started.fault());
    if (started.ok()) {
        const std::shared_ptr<SheetRead> sheet = *started;
        while (!sheet->finished()) {
            sheet->waitForRows(INT_MAX, std::chrono::milliseconds(10));
        }
        why = sheet->fault();
    }
    ASSERT_TRUE(why);
    EXPECT_EQ(why->kind, PictureFaultKind::Damaged);

    const QString text = path(QStringLiteral("notes.png"));
    test::writeBytes(text, "not a picture at all");
    // The name ends in .png, so this fault has to come from the contents.
    EXPECT_EQ(SheetRead::start(text).fault().kind, PictureFaultKind::NotPicture);
    EXPECT_EQ(SheetRead::start(path(QStringLiteral("missing.png"))).fault().kind, PictureFaultKind::Missing);
}

}  // namespace
}  // namespace tintora
