// A 16-bit RGB PNG with a transparent color is read whole sample for sample, the pixels of that
// color transparent: the way recolor, census --all and --verify read it.

#include "pictures/picture_file.h"
#include "pictures/picture_read_back.h"
#include "pictures/png_chunks.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <vector>

namespace tintora {
namespace {

using Rgb16 = std::array<quint16, 3>;

// All three samples are below 256, so cut to their high bytes they would read as plain black. The
// key can only be told from other colors, and compared below, at the full 16 bits.
const Rgb16 Key{1, 2, 3};
const std::vector<Rgb16> Pixels{{0x1000, 0x2000, 0x3000}, {0x4000, 0x5000, 0x6000}, Key, {0xa000, 0xb000, 0xc0ff}};

// Writes each value in `bytes` bytes, highest byte first as PNG stores its numbers: 0x1234 in 2
// bytes becomes 12 34. The same helper serves the 4-byte sizes in IHDR and the 2-byte samples.
QByteArray samples(std::initializer_list<quint32> values, int bytes)
{
    QByteArray out;
    for (const quint32 v : values) {
        for (int b = bytes - 1; b >= 0; --b) {
            out += static_cast<char>((v >> (8 * b)) & 0xFF);
        }
    }
    return out;
}

// Two rows of the four pixels, the second row right to left.
QByteArray keyedRgb16Png()
{
    const int width = static_cast<int>(Pixels.size());
    QByteArray raw;
    for (int y = 0; y < 2; ++y) {
        // Each PNG row starts with its filter type; 0 means the samples follow unfiltered, so they
        // can be appended as they are.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const Rgb16& p = Pixels[static_cast<std::size_t>(y == 0 ? x : width - 1 - x)];
            raw += samples({p[0], p[1], p[2]}, 2);
        }
    }
    // compressBound gives an upper limit for the buffer. compress then puts the real length in
    // `size`, and the buffer is cut to it, or stray bytes would follow the stream inside IDAT.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray idat(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    idat.truncate(static_cast<qsizetype>(size));
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += pngChunk("IHDR", samples({static_cast<quint32>(width), 2}, 4) + QByteArrayLiteral("\x10\x02\x00\x00\x00"));
    file += pngChunk("tRNS", samples({Key[0], Key[1], Key[2]}, 2));
    file += pngChunk("IDAT", idat);
    file += pngChunk("IEND", {});
    return file;
}

void expectStoredSamples(const QImage& read)
{
    ASSERT_EQ(read.size(), QSize(4, 2));
    const QImage deep = read.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgb16& want = Pixels[static_cast<std::size_t>(y == 0 ? x : 3 - x)];
            const QRgba64 got = reinterpret_cast<const QRgba64*>(deep.constScanLine(y))[x];
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(got.red(), want[0]);
            EXPECT_EQ(got.green(), want[1]);
            EXPECT_EQ(got.blue(), want[2]);
            // The color checks above hold for the key's pixels too: they must be transparent and
            // still carry 1, 2, 3, not black.
            EXPECT_EQ(got.alpha(), want == Key ? 0 : 65535);
        }
    }
}

TEST(KeyedDeepPng, AWholeReadGivesEveryStoredSample)
{
    const StoredLoad load = decodeWholePicture(QStringLiteral("keyed.png"), keyedRgb16Png());
    ASSERT_TRUE(load) << load.fault().detail.toStdString();
    expectStoredSamples(load->picture);
}

TEST(KeyedDeepPng, AReadBackGivesEveryStoredSample)
{
    expectStoredSamples(pictureInBytes(keyedRgb16Png()));
}

}  // namespace
}  // namespace tintora
