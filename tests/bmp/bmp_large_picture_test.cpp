// A sheet-sized picture, encoded and decoded in bands on several threads, row padding included.

#include "bmp/bmp.h"

#include <QImage>
#include <gtest/gtest.h>

#include <random>

namespace {

TEST(BmpLargePicture, EncodesAndDecodesEveryRowInItsPlace)
{
    // Over two million pixels, so both directions share the rows among threads; 3 * width is
    // not a multiple of four, so every row is padded.
    const int width = 1283;
    const int height = 1877;
    std::mt19937 rng(11);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
        }
    }

    const QByteArray bytes = tintora::encodeBmp24(picture);
    const qsizetype rowBytes = (3 * width + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 54 + rowBytes * height);
    for (int row = 0; row < height; ++row) {
        ASSERT_EQ(bytes.mid(54 + rowBytes * row + 3 * width, rowBytes - 3 * width), QByteArray(rowBytes - 3 * width, '\0'))
            << "padding of stored row " << row;
    }

    // Qt's own reader as a second opinion of the file, then ours.
    QImage byQt;
    ASSERT_TRUE(byQt.loadFromData(bytes, "BMP"));
    EXPECT_EQ(byQt.convertToFormat(QImage::Format_RGB32), picture);
    const tintora::BmpDecode decoded = tintora::decodeBmp(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, picture);
}

}  // namespace
