// The PNG writer of every core: files Qt's reader takes back to the same pixels and depth, one
// valid zlib stream whatever the number of threads, each row filtered as libpng would.

#include "pictures/png_chunks.h"
#include "pictures/png_encoder.h"
#include "support/qt_printers.h"

#include <QColorSpace>
#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace tintora {
namespace {

// Shaded ground with grain, so that every filter wins somewhere, in any of the four formats.
QImage shadedPicture(int width, int height, QImage::Format format)
{
    // The seed depends on the size alone, so pictures of one size start from the same grain, and a
    // failure can be repeated.
    std::mt19937 rng(static_cast<unsigned>(width * 31 + height));
    std::uniform_int_distribution<int> grain(0, 5);
    QImage picture(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgba64*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The casts keep the low 16 bits, so the ramps wrap: at x = 66 red is 65802 - 65536 =
            // 266 plus grain. Neighbors therefore mostly differ by a small step, with a sharp jump
            // now and then.
            line[x] = QRgba64::fromRgba64(static_cast<quint16>(x * 997 + grain(rng)), static_cast<quint16>(y * 331),
                                          static_cast<quint16>((x ^ y) * 4099), static_cast<quint16>(65535 - x * 7 - grain(rng)));
        }
    }
    // Drawing at 16 bits a channel first gives the 64-bit formats real low bytes, so a writer that
    // dropped or swapped them would be noticed.
    return picture.convertToFormat(format);
}

struct Chunk {
    QByteArray type;
    QByteArray data;
};

// The file's chunks after its signature; fails the test on a wrong CRC or a cut chunk.
std::vector<Chunk> chunksOf(const QByteArray& file)
{
    std::vector<Chunk> chunks;
    EXPECT_TRUE(file.startsWith("\x89PNG\r\n\x1a\n"));
    // Reads four bytes as a big-endian number. Each goes through uint8_t first, because a char may
    // be signed and a negative one would spread its sign over the higher bytes.
    const auto word = [&](qsizetype at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at]) << 24 | static_cast<std::uint8_t>(file[at + 1]) << 16 |
                                          static_cast<std::uint8_t>(file[at + 2]) << 8 | static_cast<std::uint8_t>(file[at + 3]));
    };
    // Starts behind the 8 bytes of the signature. Around its data a chunk has 12 bytes: length,
    // type and CRC, four each, which is why the step is 12 + length.
    for (qsizetype at = 8; at < file.size();) {
        const qsizetype length = word(at);
        // Must come before the CRC is read, which lies behind the data and would be outside the
        // file. The chunks found so far are still returned.
        if (at + 12 + length > file.size()) {
            ADD_FAILURE() << "a chunk runs past the end at " << at;
            break;
        }
        // The CRC covers type and data but not the length, so the two are taken together and split
        // only afterwards.
        const QByteArray typeAndData = file.mid(at + 4, 4 + length);
        EXPECT_EQ(word(at + 8 + length),
                  crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), static_cast<uInt>(typeAndData.size())));
        chunks.push_back({typeAndData.left(4), typeAndData.mid(4)});
        at += 12 + length;
    }
    return chunks;
}

// The image data inflated by zlib, which also checks the stream's end and its Adler-32.
QByteArray inflatedImageData(const QByteArray& file, qsizetype expectedBytes)
{
    QByteArray stream;
    // The IDAT chunks are pieces of one zlib stream, cut at arbitrary bytes; they have to be
    // joined in file order before they can be inflated.
    for (const Chunk& chunk : chunksOf(file)) {
        if (chunk.type == "IDAT") {
            stream += chunk.data;
        }
    }
    // One byte more than expected, so that a stream one byte too long still inflates and shows its
    // true size to the caller. A longer one fails with a buffer error instead.
    QByteArray rows(expectedBytes + 1, '\0');
    // Goes in as the room available and comes back as the number of bytes inflated, to which the
    // rows are then cut.
    uLongf size = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    rows.resize(static_cast<qsizetype>(size));
    return rows;
}

struct FormatCase {
    QImage::Format format;
    int width;
    int height;
    const char* what;
};

TEST(PngEncoder, QtReadsBackThePixelsInTheirFormatAndDepth)
{
    const FormatCase cases[] = {
        {QImage::Format_RGB32, 1, 1, "one pixel"},
        {QImage::Format_ARGB32, 7, 3, "a few rows"},
        {QImage::Format_RGB32, 640, 900, "several bands"},
        {QImage::Format_ARGB32, 300, 1200, "several bands with alpha"},
        {QImage::Format_RGBX64, 300, 800, "16 bits a channel"},
        {QImage::Format_RGBA64, 300, 1000, "16 bits a channel with alpha"},
        {QImage::Format_RGBA64, 140000, 2, "rows longer than a band"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = shadedPicture(c.width, c.height, c.format);
        const std::optional<QByteArray> file = encodePng(picture, 4);
        ASSERT_TRUE(file.has_value());
        const QImage back = QImage::fromData(*file, "png");
        EXPECT_EQ(back.format(), c.format);
        EXPECT_TRUE(back == picture);
        // QImage's == does not compare the resolution, so it is checked separately.
        EXPECT_EQ(back.dotsPerMeterX(), picture.dotsPerMeterX());
        // The size of a pixel in the file, not in memory: RGB32 takes 4 bytes in memory but 3
        // here. Each row adds one byte for its filter, so the RGBA64 row of 140000 pixels has
        // 140000 * 8 + 1 = 1120001 bytes.
        const int channelBytes = picture.depth() == 64 ? 2 : 1;
        const int pixelBytes = (picture.hasAlphaChannel() ? 4 : 3) * channelBytes;
        EXPECT_EQ(inflatedImageData(*file, qsizetype{c.height} * (c.width * pixelBytes + 1)).size(),
                  qsizetype{c.height} * (c.width * pixelBytes + 1));
    }
}

TEST(PngEncoder, TheFileIsTheSameOnAnyNumberOfThreads)
{
    const QImage picture = shadedPicture(300, 1200, QImage::Format_ARGB32);
    const std::optional<QByteArray> one = encodePng(picture, 1);
    ASSERT_TRUE(one.has_value());
    // The optionals themselves are compared. As the one-thread file is known to exist, an encoding
    // that fails on another count also fails the test.
    for (int threads : {2, 3, 8, 0}) {
        EXPECT_EQ(encodePng(picture, threads), one) << threads << " threads";
    }
}

// The rows of an RGB picture filtered as the PNG format defines each filter, step by step, and
// chosen as libpng chooses: least sum of the bytes taken as signed magnitudes, the earlier filter
// on a tie. The oracle for the writer's quicker filtering.
QByteArray literalFilteredRows(const QImage& picture)
{
    const int bytes = picture.width() * 3;
    // The format treats the row above the first as zeros.
    std::vector<int> above(static_cast<std::size_t>(bytes), 0);
    QByteArray out;
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            row.insert(row.end(), {qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
        QByteArray best;
        // No weight is negative, so -1 marks that no filter has been tried yet for this row.
        long bestWeight = -1;
        for (int filter = 0; filter < 5; ++filter) {
            // The filter's number leads the row, as in the file, but is left out of the weight.
            QByteArray filtered(1, static_cast<char>(filter));
            long weight = 0;
            for (int i = 0; i < bytes; ++i) {
                // a is the same channel one pixel to the left, b the one above, c the one above a.
                // The first three bytes of a row have no pixel to their left and use 0.
                const int a = i >= 3 ? row[i - 3] : 0;
                const int b = above[i];
                const int c = i >= 3 ? above[i - 3] : 0;
                const int p = a + b - c;
                // Takes whichever of a, b and c is nearest to p, preferring a, then b, when
                // distances tie. With a = 10, b = 20, c = 15, p is 15 and c is chosen; with c =
                // 10, p is 20 and b is chosen.
                const int paeth = std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c) ? a
                                  : std::abs(p - b) <= std::abs(p - c)                                      ? b
                                                                                                           : c;
                // Indexed by filter number: none, left, above, average, Paeth. The average is
                // taken in int, so a sum up to 510 is not cut to a byte before it is halved.
                const int predictions[] = {0, a, b, (a + b) / 2, paeth};
                // The difference wraps modulo 256, as the format requires: 3 - 5 is stored as 254,
                // and its weight is 256 - 254 = 2.
                const auto value = static_cast<std::uint8_t>(row[i] - predictions[filter]);
                filtered += static_cast<char>(value);
                weight += value < 128 ? value : 256 - value;
            }
            // The comparison has to be strict: with <= a later filter would win a tie, contrary to
            // the rule under test.
            if (bestWeight < 0 || weight < bestWeight) {
                bestWeight = weight;
                best = filtered;
            }
        }
        out += best;
        // Predictions use the unfiltered bytes, so the row is kept as it was, not as it was
        // filtered.
        above = row;
    }
    return out;
}

TEST(PngEncoder, EachRowIsFilteredAsLibpngChoosesTheEarlierFilterOnATie)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> any(0, 255);
    QImage stripes(64, 40, QImage::Format_RGB32);  // rows that repeat, and rows of one color
    for (int y = 0; y < stripes.height(); ++y) {
        const QRgb flat = qRgb(any(rng), any(rng), any(rng));
        for (int x = 0; x < stripes.width(); ++x) {
            // Of four rows the first is random, the next two copy the row above and the last has
            // one color. Row 0 is a random one, so y - 1 is never negative.
            stripes.setPixel(x, y, y % 4 == 0 ? qRgb(any(rng), any(rng), any(rng)) : y % 4 == 3 ? flat : stripes.pixel(x, y - 1));
        }
    }
    // All five weights are 0 here, so the earliest filter, 0, has to be chosen in each row.
    QImage black(64, 4, QImage::Format_RGB32);  // every filter gives zeros
    black.fill(Qt::black);
    for (const QImage& picture : {shadedPicture(200, 1800, QImage::Format_RGB32), stripes, black}) {
        const QByteArray expected = literalFilteredRows(picture);
        // If the encoding fails, the empty array stands in, and the missing signature and failed
        // inflation are reported as test failures.
        EXPECT_EQ(inflatedImageData(encodePng(picture, 2).value_or(QByteArray()), expected.size()), expected);
    }
}

QByteArray bigEndian(std::uint32_t value)
{
    QByteArray bytes;
    for (int shift : {24, 16, 8, 0}) {
        // The cast drops all but the low 8 bits of the shifted value, so 333 becomes 0, 0, 1, 77.
        bytes += static_cast<char>(value >> shift);
    }
    return bytes;
}

TEST(PngEncoder, OtherRowLayoutsGetTheirImageDataToo)
{
    // A grey picture of one byte a pixel, its file built around the image data as another writer would.
    QImage grey(333, 999, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            grey.scanLine(y)[x] = static_cast<uchar>((x * y) ^ (x + y));
        }
    }
    // The lengths are given because the header's bytes include zeros, at which a plain C string
    // would end. Width and height take 8 bytes; the other five say 8 bits a sample, grey, and zero
    // for compression, filter and interlace.
    QByteArray file = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                      pngChunk("IHDR", bigEndian(333) + bigEndian(999) + QByteArray("\x08\0\0\0\0", 5));
    // rowBytes leaves out the filter byte and QImage's padding: the lines of this picture are 336
    // bytes apart in memory, of which 333 are pixels. A pixelBytes of 1 makes the left neighbor
    // the byte just before.
    const PngRows rows{.height = grey.height(),
                       .rowBytes = grey.width(),
                       .pixelBytes = 1,
                       .readRow = [&](int y, std::uint8_t* row) { std::memcpy(row, grey.constScanLine(y), 333); }};
    // Appends to the file, so it has to run after the header is in place and before IEND is added.
    ASSERT_TRUE(appendPngImageData(file, rows, 3));
    file += pngChunk("IEND", {});
    const QImage back = QImage::fromData(file, "png");
    EXPECT_EQ(back.format(), QImage::Format_Grayscale8);
    EXPECT_TRUE(back == grey);
}

TEST(PngEncoder, PicturesWithMoreThanPixelsAreLeftToQtsWriter)
{
    QImage withText = shadedPicture(8, 8, QImage::Format_ARGB32);
    withText.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    QImage withColorSpace = shadedPicture(8, 8, QImage::Format_RGB32);
    withColorSpace.setColorSpace(QColorSpace::SRgb);
    QImage withOffset = shadedPicture(8, 8, QImage::Format_RGB32);
    withOffset.setOffset(QPoint(3, 4));
    // The first three have formats that the encoder accepts in the tests above, so it is the text,
    // color space or offset that makes it decline. The others are declined for their format or for
    // having no pixels.
    for (const QImage& picture : {withText, withColorSpace, withOffset, shadedPicture(8, 8, QImage::Format_Indexed8),
                                  shadedPicture(8, 8, QImage::Format_Grayscale8), QImage()}) {
        EXPECT_FALSE(encodePng(picture).has_value()) << picture.format();
    }
}

}  // namespace
}  // namespace tintora
