// A written picture read back: its bytes through the descriptor it was written with, and its
// pixels compared with those expected.

#include "pictures/picture_read_back.h"

#include <QColorSpace>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tintora {
namespace {

TEST(PictureReadBack, ReadsWhatWasWrittenAndRefusesAFileShorterThanThat)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("picture bytes"), 13);
    ASSERT_TRUE(file.flush());
    const auto whole = readBack(file.handle(), 13, "x.png");
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(*whole, "picture bytes");
    const auto longer = readBack(file.handle(), 14, "x.png");
    ASSERT_FALSE(longer.ok());
    EXPECT_EQ(longer.fault().kind, PictureFaultKind::ReadFailed);
}

TEST(PictureReadBack, SamePixelsComparesAlphaAndEveryBitOfTheDeeperPicture)
{
    QImage expected(3, 2, QImage::Format_ARGB32);
    expected.fill(qRgba(10, 20, 30, 255));
    QImage shown = expected.convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(samePixels(shown, expected));
    // A file that names its color space shows the same pixels.
    shown.setColorSpace(QColorSpace::SRgb);
    EXPECT_TRUE(samePixels(shown, expected));

    QImage transparent = expected;
    transparent.setPixel(1, 1, qRgba(10, 20, 30, 0));
    EXPECT_FALSE(samePixels(transparent, expected));

    QImage deep = expected.convertToFormat(QImage::Format_RGBA64);
    EXPECT_TRUE(samePixels(deep, expected));
    deep.setPixelColor(0, 0, QColor::fromRgba64(QRgba64::fromRgba64(10 * 257 + 1, 20 * 257, 30 * 257, 65535)));
    EXPECT_FALSE(samePixels(deep, expected));

    EXPECT_FALSE(samePixels(QImage(), expected));
    EXPECT_FALSE(samePixels(expected.copy(0, 0, 2, 2), expected));
}

}  // namespace
}  // namespace tintora
