// The part of a sheet a view draws: the picture's own pixels at each zoom, the rules applied as
// convertColors applies them, and the outline round every changed pixel.

#include "sheet_view/sheet_render.h"

#include "pictures/qt_color.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

using test::pictureOf;
using test::pixelOf;

const ColorValue Grass = makeColor(40, 160, 40);
const ColorValue Dirt = makeColor(120, 80, 30);
const ColorValue Sky = makeColor(90, 150, 230);

QImage sheet()
{
    return pictureOf(70, 50, [](int x, int y) { return (x + y) % 7 == 0 ? Dirt : (x / 10 + y / 10) % 2 ? Grass : Sky; });
}

// The literal meaning: each shown pixel is the source pixel of its block, mapped by the last rule
// for its color.
ColorValue expectedAt(const QImage& picture, QRect source, int zoom, const std::vector<ConversionRule>& rules, int x, int y)
{
    ColorValue c = pixelOf(picture, source.left() + x / zoom, source.top() + y / zoom);
    const ColorValue before = c;
    for (const ConversionRule& rule : rules) {
        if (rule.oldColor == before) {
            c = rule.newColor;
        }
    }
    return c;
}

TEST(SheetRender, EachZoomShowsThePicturesPixelsAndTheRulesAsConvertColorsAppliesThem)
{
    const QImage picture = sheet();
    // A swap and a chain: every pixel compared as it was, the later rule for a color winning.
    const std::vector<ConversionRule> rules = {{Grass, Dirt}, {Dirt, Grass}, {Grass, Sky}};
    const QRect source(13, 7, 40, 30);
    for (const int zoom : {1, 2, 4, 8}) {
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << (preview ? " after" : " before"));
            const std::vector<ConversionRule> applied = preview ? rules : std::vector<ConversionRule>();
            const QImage part = renderSheetPart(picture, {.source = source, .zoom = zoom, .rowsReady = picture.height(),
                                                          .rules = applied, .outlineChanged = false});
            ASSERT_EQ(part.size(), source.size() * zoom);
            ASSERT_EQ(part.format(), QImage::Format_RGB32);
            int wrong = 0;
            for (int y = 0; y < part.height(); ++y) {
                for (int x = 0; x < part.width(); ++x) {
                    wrong += pixelOf(part, x, y) != expectedAt(picture, source, zoom, applied, x, y);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(SheetRender, RowsNotYetReadShowTheGreyBackgroundAndAPartIsClippedToThePicture)
{
    const QImage picture = sheet();
    const QImage part = renderSheetPart(picture, {.source = QRect(60, 0, 30, 50), .zoom = 1, .rowsReady = 20,
                                                  .rules = {}, .outlineChanged = false});
    ASSERT_EQ(part.size(), QSize(10, 50));
    EXPECT_EQ(pixelOf(part, 3, 19), pixelOf(picture, 63, 19));
    EXPECT_EQ(pixelOf(part, 3, 20), GreyBackground);
    EXPECT_EQ(pixelOf(part, 9, 49), GreyBackground);
}

// A pixel that shows no color keeps its stored one under the rules, as recolor keeps it, and no
// outline marks it: past the first 64 pixels of a row too.
TEST(SheetRender, HiddenPixelsTakeNoRuleAndNoOutline)
{
    const QImage picture = pictureOf(70, 2, [](int, int) { return Dirt; });
    HiddenPixels hidden(picture.size());
    hidden.hide(3, 0);
    hidden.hide(66, 1);
    const std::vector<ConversionRule> rules = {{Dirt, Grass}};
    const QImage part = renderSheetPart(picture, {.source = QRect(1, 0, 69, 2), .zoom = 1, .rowsReady = 2, .rules = rules,
                                                  .hidden = &hidden});
    for (int y = 0; y < 2; ++y) {
        for (int x = 1; x < 70; ++x) {
            const bool kept = (x == 3 && y == 0) || (x == 66 && y == 1);
            EXPECT_EQ(pixelOf(part, x - 1, y), kept ? Dirt : Grass) << x << "," << y;
        }
    }
    // Where only hidden pixels hold the rule's color, nothing changes and nothing is outlined.
    const QImage field = pictureOf(70, 2, [](int x, int y) { return (x == 3 && y == 0) || (x == 66 && y == 1) ? Dirt : Sky; });
    const QImage outlined = renderSheetPart(field, {.source = field.rect(), .zoom = 2, .rowsReady = 2, .rules = rules,
                                                    .outlineChanged = true, .hidden = &hidden});
    EXPECT_EQ(outlined, renderSheetPart(field, {.source = field.rect(), .zoom = 2, .rowsReady = 2, .rules = {}}));
}

TEST(SheetRender, TheOutlineLiesOnTheUnchangedSideOfEveryEdgeOfAChangedPixel)
{
    // One changed pixel in a light field, and a dark field beside it; a pixel between two changed
    // ones is drawn on twice and keeps one outline color.
    const QImage picture = pictureOf(9, 5, [](int x, int y) {
        return x == 2 && y == 2 ? Dirt : x >= 6 ? makeColor(10, 10, 10) : makeColor(240, 240, 240);
    });
    const std::vector<ConversionRule> rules = {{Dirt, Grass}, {makeColor(10, 10, 10), makeColor(20, 20, 20)}};
    for (const int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        const QImage part = renderSheetPart(picture, {.source = picture.rect(), .zoom = zoom, .rowsReady = 5,
                                                      .rules = rules, .outlineChanged = true});
        const auto at = [&](int x, int y) { return pixelOf(part, x * zoom, y * zoom); };
        EXPECT_EQ(at(2, 2), Grass);  // the changed pixel keeps its new color
        // Its four neighbours carry the line, dark on light; the corners do not.
        EXPECT_EQ(pixelOf(part, 2 * zoom - 1, 2 * zoom), makeColor(0, 0, 0));
        EXPECT_EQ(pixelOf(part, 3 * zoom, 2 * zoom), makeColor(0, 0, 0));
        EXPECT_EQ(pixelOf(part, 2 * zoom, 2 * zoom - 1), makeColor(0, 0, 0));
        EXPECT_EQ(pixelOf(part, 2 * zoom, 3 * zoom), makeColor(0, 0, 0));
        EXPECT_EQ(at(1, 1), makeColor(240, 240, 240));
        EXPECT_EQ(at(0, 0), makeColor(240, 240, 240));
        // The changed dark field is outlined on the light column before it, dark on light.
        EXPECT_EQ(pixelOf(part, 6 * zoom - 1, 0), makeColor(0, 0, 0));
        EXPECT_EQ(at(7, 2), makeColor(20, 20, 20));
    }
    const QImage between = pictureOf(3, 1, [](int x, int) { return x == 1 ? makeColor(240, 240, 240) : Dirt; });
    const QImage ringed = renderSheetPart(between, {.source = between.rect(), .zoom = 1, .rowsReady = 1,
                                                    .rules = rules, .outlineChanged = true});
    EXPECT_EQ(pixelOf(ringed, 1, 0), makeColor(0, 0, 0));
    // Without the option, only the rules' colors.
    const QImage plain = renderSheetPart(picture, {.source = picture.rect(), .zoom = 1, .rowsReady = 5,
                                                   .rules = rules, .outlineChanged = false});
    EXPECT_EQ(pixelOf(plain, 1, 2), makeColor(240, 240, 240));
}

}  // namespace
}  // namespace tintora
