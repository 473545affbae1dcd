// A plain PNG, 8-bit truecolor stored row after row, is read without Qt's reader into the very
// picture Qt's reader gives; any other PNG, or one that does not decode, is left to Qt.

#include "pictures/picture_file.h"
#include "pictures/png_chunks.h"
#include "pictures/png_top_left.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace tintora {
namespace {

// Every pixel unlike its neighbours, alpha 0 among them with a color of its own.
QImage varied(QImage::Format format, QSize size = {37, 23})
{
    // With the default size, pixel (35, 9) has alpha (35 * 29 + 9) & 0xff = 1024 & 0xff = 0 and
    // the color 254, 246, 42. A reader that blanked hidden pixels would be caught there.
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, (x ^ y) & 0xff, (x * 29 + y) & 0xff));
        }
    }
    return picture.convertToFormat(format);
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

// The file with its pHYs chunk taken out, and `chunk` put in where it was.
QByteArray withResolutionChunk(const QByteArray& png, const QByteArray& chunk)
{
    // A chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC. The search finds the
    // type, so the chunk starts 4 bytes earlier, and 12 + 9 bytes are skipped for the 9 data bytes
    // of pHYs. `png` must hold such a chunk; an empty `chunk` just removes it.
    const qsizetype at = png.indexOf("pHYs") - 4;
    return png.left(at) + chunk + png.mid(at + 12 + 9);
}


// Four bytes for each value, highest first: 2835 becomes 00 00 0b 13.
QByteArray bigEndian(std::initializer_list<quint32> values)
{
    QByteArray data;
    for (quint32 v : values) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            data.append(static_cast<char>(v >> shift));
        }
    }
    return data;
}

// Unit 1 means pixels per meter, so 2835 is about 72 dots per inch; unit 0 gives only the ratio of
// x to y.
QByteArray resolution(quint32 x, quint32 y, char unit)
{
    return pngChunk("pHYs", bigEndian({x, y}) + QByteArray(1, unit));
}

QByteArray srgb(char intent = 0)
{
    return pngChunk("sRGB", QByteArray(1, intent));
}

QByteArray gamma()
{
    // PNG stores gamma times 100000: 45455 is 0.45455, or 1 / 2.2, the value that goes with sRGB.
    return pngChunk("gAMA", bigEndian({45455}));
}

QByteArray chromaticities()
{
    // White point, red, green and blue, each as x then y times 100000, so 31270 is 0.3127. These
    // are the sRGB primaries.
    return pngChunk("cHRM", bigEndian({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}));
}

// The file with `chunk` put in just after its pixel data.
QByteArray withChunkAfterData(const QByteArray& png, const QByteArray& chunk)
{
    // Steps back over the length field before the type name, so the new chunk goes in front of the
    // whole IEND chunk.
    const qsizetype at = png.indexOf("IEND") - 4;
    return png.left(at) + chunk + png.mid(at);
}

// Takes in the unused fourth byte of RGB32 pixels, which comparing two QImages ignores. Both
// 32-bit formats fill their rows without padding, so no undefined bytes get in.
QByteArray rawBits(const QImage& picture)
{
    return QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
}

TEST(PlainPngTest, IsThePictureQtsReaderGives)
{
    // Most cases differ from this file only in the chunks that stand where its pHYs was; the pixel
    // data is the same.
    const QByteArray rgba = pngOf(varied(QImage::Format_ARGB32));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"with alpha", rgba},
        {"without", pngOf(varied(QImage::Format_RGB32))},
        {"one pixel", pngOf(varied(QImage::Format_RGB32, {1, 1}))},
        {"no resolution", withResolutionChunk(rgba, {})},
        {"a resolution of no unit", withResolutionChunk(rgba, resolution(2, 3, 0))},
        {"a resolution in meters", withResolutionChunk(rgba, resolution(2835, 1417, 1))},
        {"sRGB", withResolutionChunk(rgba, srgb())},
        {"sRGB of the last rendering intent", withResolutionChunk(rgba, srgb(3))},
        {"sRGB with the gamma and chromaticities written beside it", withResolutionChunk(rgba, srgb() + gamma() + chromaticities())},
        {"a gamma before sRGB", withResolutionChunk(pngOf(varied(QImage::Format_RGB32)), gamma() + srgb(1))},
        {"sRGB beside a gamma that disagrees", withResolutionChunk(rgba, srgb() + pngChunk("gAMA", bigEndian({100000})))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> plain = readPlainPng(c.bytes);
        ASSERT_TRUE(plain);
        const QImage qts = QImage::fromData(c.bytes, "png");
        ASSERT_FALSE(qts.isNull());
        // Format, size, color space and pixels; then what equality leaves out.
        EXPECT_EQ(*plain, qts);
        EXPECT_EQ(rawBits(*plain), rawBits(qts));
        EXPECT_EQ(plain->dotsPerMeterX(), qts.dotsPerMeterX());
        EXPECT_EQ(plain->dotsPerMeterY(), qts.dotsPerMeterY());
        EXPECT_EQ(plain->offset(), qts.offset());
        EXPECT_EQ(plain->textKeys(), qts.textKeys());
    }
}

TEST(PlainPngTest, AnyOtherPngIsLeftToQt)
{
    // The base is the picture without alpha because PNG allows a tRNS chunk for color type 2 but
    // not for type 6, which carries alpha in every pixel.
    const QByteArray rgb = pngOf(varied(QImage::Format_RGB32));
    QImage described = varied(QImage::Format_ARGB32);
    described.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    QImage inSrgb = varied(QImage::Format_ARGB32);
    inSrgb.setColorSpace(QColorSpace::SRgb);
    QByteArray damaged = rgb;
    // Ten bytes on from the type name is the seventh byte of the chunk's data, past the two-byte
    // zlib header. XOR with a nonzero value is sure to change it, and the chunk's CRC is left as
    // it was.
    const qsizetype data = damaged.indexOf("IDAT") + 10;
    damaged[data] = static_cast<char>(damaged[data] ^ 0x55);
    // The large picture has 1025 * 1024 = 1049600 pixels, 1024 more than a square of 1024. The
    // file cut short loses the 12 bytes of IEND and 8 bytes before it.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"16 bits a channel", pngOf(varied(QImage::Format_RGBA64))},
        {"grey", pngOf(varied(QImage::Format_Grayscale8))},
        {"a palette", pngOf(varied(QImage::Format_Indexed8))},
        {"a transparent color", withResolutionChunk(rgb, pngChunk("tRNS", QByteArray(6, '\0')))},
        {"text", pngOf(described)},
        {"a color profile", pngOf(inSrgb)},
        {"a gamma alone", withResolutionChunk(rgb, gamma())},
        {"chromaticities alone", withResolutionChunk(rgb, chromaticities())},
        {"an sRGB chunk after the pixel data, which libpng leaves out", withChunkAfterData(rgb, srgb())},
        {"an sRGB chunk of the wrong length", withResolutionChunk(rgb, pngChunk("sRGB", QByteArray(2, '\0')))},
        {"more pixels than a small sheet", pngOf(QImage(1025, 1024, QImage::Format_RGB32))},
        {"damaged pixel data", damaged},
        {"cut short", rgb.left(rgb.size() - 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty result is how the reader hands a file on; it carries no reason, so a caller has
        // to ask Qt to learn what is wrong.
        EXPECT_FALSE(readPlainPng(c.bytes));
    }
    // What Qt says of the damaged one is what a load says.
    const StoredLoad load = decodeWholePicture(QStringLiteral("damaged.png"), damaged);
    ASSERT_FALSE(load);
    EXPECT_EQ(load.fault().kind, PictureFaultKind::Damaged);
}

}  // namespace
}  // namespace tintora
