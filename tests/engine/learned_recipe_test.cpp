/*
 * Checks that conversion rules can be learned by comparing a picture before and after recoloring.
 * Each changed color gives one rule, in the order in which the colors first appear, and applying
 * the rules to the first picture must give the second. Pictures that no such list can explain are
 * refused with a fault naming the reason and, where there is one, the place.
 */
#include "engine/learned_recipe.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

using Rules = std::vector<ConversionRule>;

const ColorValue A = makeColor(10, 0, 0);
const ColorValue B = makeColor(20, 0, 0);
const ColorValue C = makeColor(30, 0, 0);
const ColorValue D = makeColor(40, 0, 0);

PixelRows rowsOf(int width, const std::vector<ColorValue>& colors, const std::vector<std::uint8_t>& alpha = {})
{
    // The height follows from the number of colors, which must be a multiple of the width.
    return {width, static_cast<int>(colors.size()) / width, colors, alpha};
}

TEST(LearnRecipe, LearnsRulesInTheOrderOfTheirFirstPixels)
{
    const std::vector<ColorValue> before{A, B, C, A, B, C};
    const std::vector<ColorValue> after{B, B, A, B, B, A};  // A -> B, B stays, C -> A
    const LearnResult learned = learnRecipe(rowsOf(3, before), rowsOf(3, after));
    ASSERT_TRUE(learned);
    EXPECT_EQ(*learned, (Rules{{A, B}, {C, A}}));
    const std::vector<ColorValue> recolored = [&] {
        std::vector<ColorValue> pixels = before;
        convertColors(pixels, *learned);
        return pixels;
    }();
    EXPECT_EQ(recolored, after);
}

TEST(LearnRecipe, TransparentPixelsOfBeforeTeachNothing)
{
    const std::vector<ColorValue> before{A, A, B};
    const std::vector<ColorValue> after{C, D, B};
    // The second pixel is fully transparent, so its change from A to D is ignored; otherwise A
    // would have two new colors and learning would fail.
    const std::vector<std::uint8_t> alpha{255, 0, 7};
    const LearnResult learned = learnRecipe(rowsOf(3, before, alpha), rowsOf(3, after, alpha));
    ASSERT_TRUE(learned);
    EXPECT_EQ(*learned, (Rules{{A, C}}));
}

TEST(LearnRecipe, RefusesAColorThatBecameTwoAChangedAlphaAndDifferentSizes)
{
    // A becomes C at 1,0 and D at 0,1 (B in between stays).
    const std::vector<ColorValue> before{B, A, A, A};
    const std::vector<ColorValue> after{B, C, D, C};
    const LearnResult split = learnRecipe(rowsOf(2, before), rowsOf(2, after));
    ASSERT_FALSE(split);
    EXPECT_EQ(split.fault(), (LearnFault{.kind = LearnFaultKind::TwoNewColors, .color = A, .firstNew = C, .first = {1, 0},
                                         .secondNew = D, .second = {0, 1}}));

    // The colors are the same here; only the alpha of the fourth pixel, at 1,1, differs.
    const LearnResult alpha = learnRecipe(rowsOf(2, before), rowsOf(2, before, {255, 255, 255, 128}));
    ASSERT_FALSE(alpha);
    EXPECT_EQ(alpha.fault(), (LearnFault{.kind = LearnFaultKind::AlphaChanged, .first = {1, 1}}));

    // Both have four pixels, but 2 by 2 against 4 by 1, so comparing the number of pixels would
    // not be enough.
    const LearnResult sizes = learnRecipe(rowsOf(2, before), rowsOf(4, before));
    ASSERT_FALSE(sizes);
    EXPECT_EQ(sizes.fault().kind, LearnFaultKind::SizesDiffer);
}

}  // namespace
}  // namespace tintora
