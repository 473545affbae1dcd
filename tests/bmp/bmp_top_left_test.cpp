// The top-left corner of large pictures: the same pixels as a whole decode, and a file cut
// short anywhere, inside the corner or far from it, still refused.

#include "bmp/bmp.h"
#include "tests/bmp/bmp_file_builder.h"

#include <QImageReader>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace bmp_test;
using tintora::decodeBmp;
using tintora::decodeBmpTopLeft;

const QSize tile(32, 32);

// Some value of 0..255 that differs between neighbours in both directions.
int patternAt(int x, int y, int salt)
{
    return (x * 7 + y * 13 + salt * 31 + x * y) & 0xff;
}

// Stored rows of a picture, bottom row first unless top-down; each row from rowBytes(y).
QByteArray storedRows(int height, bool topDown, const std::function<QByteArray(int)>& rowBytes)
{
    QByteArray pixels;
    for (int row = 0; row < height; ++row) {
        QByteArray bytes = rowBytes(topDown ? row : height - 1 - row);
        bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
        pixels += bytes;
    }
    return pixels;
}

BmpFile bgrFile(int width, int height, bool topDown)
{
    BmpFile file;
    file.width = width;
    file.height = topDown ? -height : height;
    file.pixels = storedRows(height, topDown, [width](int y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            row += bytesOf({patternAt(x, y, 0), patternAt(x, y, 1), patternAt(x, y, 2)});
        }
        return row;
    });
    return file;
}

BmpFile indexedFile(int width, int height, int bitCount)
{
    BmpFile file;
    file.width = width;
    file.height = height;
    file.bitCount = bitCount;
    for (int i = 0; i < (1 << bitCount); ++i) {
        file.palette.push_back(qRgb(patternAt(i, 0, 0), patternAt(i, 1, 1), patternAt(i, 2, 2)));
    }
    file.pixels = storedRows(height, false, [width, bitCount](int y) {
        QByteArray row((width * bitCount + 7) / 8, '\0');
        for (int x = 0; x < width; ++x) {
            const int index = patternAt(x, y, 3) & ((1 << bitCount) - 1);
            const int bit = x * bitCount;
            row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bitCount - bit % 8)));
        }
        return row;
    });
    return file;
}

// Every stored row mixes an encoded run, an absolute run and an early end of line; some rows
// are skipped by deltas. The picture's top rows come last, as they do in any RLE file.
QByteArray rle8Stream(int width, int height, bool withEnd)
{
    QByteArray stream;
    for (int row = 0; row < height; ++row) {
        if (row % 9 == 4 && row + 2 < height) {
            stream += bytesOf({0, 2, 3, 2});
            row += 1;
        }
        stream += bytesOf({row % 40 + 1, row % 3, 0, 5});
        stream += bytesOf({row % 3, (row + 1) % 3, (row + 2) % 3, row % 2, 1, 0});
        if (row % 5 != 0) {
            stream += bytesOf({std::min(255, width), (row + 1) % 3});
        }
        stream += bytesOf({0, 0});
    }
    if (withEnd) {
        stream += bytesOf({0, 1});
    }
    return stream;
}

std::string describe(const tintora::BmpDecode& decoded)
{
    return decoded ? "a picture" : decoded.fault().detail.toStdString();
}

// Empty when the corner decode equals the whole decode's corner.
std::string cornerDifference(const QByteArray& bytes, QSize corner)
{
    const tintora::BmpDecode whole = decodeBmp(bytes);
    const tintora::BmpDecode part = decodeBmpTopLeft(bytes, corner);
    if (!whole || !part) {
        return whole || part ? "whole: " + describe(whole) + ", corner: " + describe(part) : "";
    }
    const QImage expected = whole->copy(QRect(QPoint(0, 0), corner.boundedTo(whole->size())));
    if (part->format() != QImage::Format_RGB32 || part->size() != expected.size()) {
        return "corner of another size or format";
    }
    return colorsOf(*part) == colorsOf(expected) ? "" : "corner pixels differ";
}

}  // namespace

TEST(BmpTopLeft, LargePicturesGiveTheSameCornerAsAWholeDecode)
{
    const struct {
        const char* name;
        BmpFile file;
    } cases[] = {
        {"24-bit bottom-up", bgrFile(300, 200, false)},
        {"24-bit top-down", bgrFile(301, 203, true)},
        {"8-bit indexed", indexedFile(257, 90, 8)},
        {"4-bit indexed", indexedFile(101, 77, 4)},
        {"1-bit indexed", indexedFile(70, 40, 1)},
        {"RLE8 with deltas", rle8File(300, 200, rle8Stream(300, 200, true))},
        {"RLE8 without end marker", rle8File(300, 200, rle8Stream(300, 200, false))},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        const QByteArray bytes = writeBmp(file);
        for (const QSize corner : {tile, QSize(1, 1), QSize(33, 5), QSize(1000, 1000)}) {
            SCOPED_TRACE(corner.width());
            EXPECT_EQ(cornerDifference(bytes, corner), "");
        }
        EXPECT_EQ(decodeBmpTopLeft(bytes, tile)->size(), tile);
    }
}

TEST(BmpTopLeft, AFileCutShortFarFromTheCornerIsStillRefused)
{
    QByteArray uncompressed = writeBmp(bgrFile(300, 200, false));
    uncompressed.chop(4);  // the picture's top row is stored last, so the tile's own rows are cut
    QByteArray topDown = writeBmp(bgrFile(300, 200, true));
    topDown.chop(4);  // the bottom row, far from the tile
    BmpFile rle = rle8File(300, 200, rle8Stream(300, 200, true));
    rle.pixels.chop(400);  // the top rows, which hold the tile
    BmpFile rleBottom = rle8File(300, 200, rle8Stream(300, 200, true).first(300));
    rleBottom.height = 200;
    for (const QByteArray& bytes : {uncompressed, topDown, writeBmp(rle), writeBmp(rleBottom)}) {
        const tintora::BmpDecode part = decodeBmpTopLeft(bytes, tile);
        ASSERT_FALSE(part);
        EXPECT_EQ(part.fault().detail, QStringLiteral("the file is cut short"));
    }
}

TEST(BmpTopLeft, TheCornerOfA24BitPictureHoldsItsStoredPixelsInEitherRowOrder)
{
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        const tintora::BmpDecode part = decodeBmpTopLeft(writeBmp(bgrFile(300, 200, topDown)), tile);
        ASSERT_TRUE(part);
        std::vector<QRgb> expected;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                expected.push_back(qRgb(patternAt(x, y, 2), patternAt(x, y, 1), patternAt(x, y, 0)) & 0xffffff);
            }
        }
        EXPECT_EQ(colorsOf(*part), expected);
    }
}

TEST(BmpTopLeft, NoPictureIsLargerThanQtWouldAllocateForAnyOtherFormat)
{
    const std::int64_t limitPixels = std::int64_t{QImageReader::allocationLimit()} * 1024 * 1024 / 4;
    ASSERT_GT(limitPixels, 0);
    BmpFile file;
    file.width = 8192;
    file.pixels = QByteArray(64, '\0');
    file.height = static_cast<std::int32_t>(limitPixels / file.width);
    EXPECT_EQ(decodeBmpTopLeft(writeBmp(file), tile).fault().detail, QStringLiteral("the file is cut short"));
    file.height += 1;
    const tintora::BmpFault tooLarge = decodeBmpTopLeft(writeBmp(file), tile).fault();
    EXPECT_EQ(tooLarge.kind, tintora::BmpFaultKind::TooLarge);
    EXPECT_EQ(tooLarge.detail, QStringLiteral("8192 x %1 pixels").arg(file.height));
}
