// Recoloring a whole picture in bands on several threads gives what one thread gives.

#include "cli/picture_colors.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <random>

namespace tintora::test {
namespace {

TEST(RecolorPicture, ThreadsShareABigPictureWithTheSameResult)
{
    std::mt19937 rng(5);
    const ColorValue colors[] = {makeColor(170, 60, 40), makeColor(200, 190, 170), makeColor(1, 2, 3)};
    // Odd sizes, so the bands are uneven; over three million pixels, so there are several.
    const QImage source = pictureOf(2311, 1517, [&](int, int) { return colors[rng() % 3]; });
    const std::vector<ConversionRule> rules = {{colors[0], colors[1]}, {colors[1], colors[0]}};

    QImage one = source.copy();
    QImage several = source.copy();
    const std::int64_t changedByOne = recolorPicture(one, rules, 1);
    EXPECT_EQ(recolorPicture(several, rules, 7), changedByOne);
    EXPECT_EQ(several, one);
    EXPECT_NE(one, source);

    std::int64_t expected = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            expected += pixelOf(source, x, y) != colors[2];
        }
    }
    EXPECT_EQ(changedByOne, expected);
}

}  // namespace
}  // namespace tintora::test
