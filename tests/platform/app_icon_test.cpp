/*
 * Checks that the application icon comes in 16, 32 and 48 pixels, that each image really has its
 * nominal size, and that each is drawn with few colors and is not blank. The tests share one list
 * of sizes.
 */
#include "platform/app_icon.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr int iconSizes[] = {16, 32, 48};

QImage iconImage(int size)
{
    return tintora::appIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(AppIcon, OffersTheThreeSizes)
{
    const QList<QSize> sizes = tintora::appIcon().availableSizes();
    for (const int size : iconSizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

// Both through the resource path and through the icon, so a wrong size or name shows.
TEST(AppIcon, EachSizeLoadsAtItsOwnSize)
{
    for (const int size : iconSizes) {
        SCOPED_TRACE(size);
        const QImage direct(QStringLiteral(":/icons/tintora-%1.png").arg(size));
        ASSERT_FALSE(direct.isNull());
        EXPECT_EQ(direct.size(), QSize(size, size));
        EXPECT_EQ(iconImage(size).size(), QSize(size, size));
    }
}

TEST(AppIcon, EachImageHasAtMostSixteenColorsAndIsNotBlank)
{
    for (const int size : iconSizes) {
        SCOPED_TRACE(size);
        const QImage image = iconImage(size);
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colors;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Fully transparent pixels count as one color, whatever RGB values they still
                // carry.
                colors.insert(qAlpha(pixel) == 0 ? 0 : pixel);
                opaque += qAlpha(pixel) == 255 ? 1 : 0;
            }
        }
        EXPECT_LE(colors.size(), 16);
        // More than a quarter must be fully opaque: at size 16 that is over 64 of the 256 pixels.
        EXPECT_GT(opaque, size * size / 4);
    }
}
