/*
 * Checks the model behind one tile: the loaded pixels, the working copy and the rows of colors
 * with their replacements. Loading fills the rows, edits or applyRules change them, and only
 * convertWorkingTile carries them into the working tile. The tests therefore change rows first and
 * look at the pixels afterwards, and check that the loaded tile stays as it was.
 */
#include "engine/tile_model.h"
#include "tile_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

using test::tileOfSpans;

constexpr ColorValue A = 0x102030;
constexpr ColorValue B = 0x405060;
constexpr ColorValue C = 0x708090;
constexpr ColorValue X = 0xABCDEF;
constexpr ColorValue Y = 0x010101;

// Twelve colors: A 500, B 300, then ten small ones, the two smallest of which get no row.
Tile twelveColorTile()
{
    // The counts add up to 1,024 and fall from left to right, so the rows come in the order
    // written: A is row 0 and B row 1. C and X are left for the others.
    return tileOfSpans({{A, 500}, {B, 300}, {1, 30}, {2, 29}, {3, 28}, {4, 27}, {5, 26}, {6, 25}, {7, 24},
                        {8, 23}, {C, 7}, {X, 5}});
}

TEST(LoadedModel, HoldsTheCensusRowsCheckedAndUnchanged)
{
    const Tile tile = tileOfSpans({{A, 1000}, {B, 24}});
    const TileModel model = loadedModel(tile);
    EXPECT_EQ(model.loaded, tile);
    EXPECT_EQ(model.working, tile);
    ASSERT_EQ(model.rows.size(), 2u);
    EXPECT_EQ(model.rows[0], (ModelRow{.oldColor = A, .pixelCount = 1000, .newColor = A, .checked = true}));
    EXPECT_EQ(model.rows[1], (ModelRow{.oldColor = B, .pixelCount = 24, .newColor = B, .checked = true}));
    EXPECT_EQ(model.otherCount, 0);
    EXPECT_EQ(model.totalCount, TilePixels);

    const TileModel many = loadedModel(twelveColorTile());
    EXPECT_EQ(many.rows.size(), 10u);
    // The 7 pixels of C and the 5 of X.
    EXPECT_EQ(many.otherCount, 12);
    EXPECT_EQ(many.totalCount, TilePixels);
}

TEST(ConvertWorkingTile, StartsAgainFromTheLoadedTileEveryTime)
{
    TileModel model = loadedModel(tileOfSpans({{A, 1000}, {B, 24}}));
    model.rows[0].newColor = X;
    // B turns into A while A turns into X. Each pixel is converted once from its loaded color, so
    // the 24 new A pixels must not go on to X.
    model.rows[1].newColor = A;
    convertWorkingTile(model);
    EXPECT_EQ(model.working, tileOfSpans({{X, 1000}, {A, 24}}));
    EXPECT_EQ(model.loaded, tileOfSpans({{A, 1000}, {B, 24}}));

    // With its row unchecked A stays A, and B still becomes A, which makes 1,024 of them.
    // Converting the previous working tile instead would leave the 1,000 X pixels in place.
    model.rows[0].checked = false;
    convertWorkingTile(model);
    EXPECT_EQ(model.working, tileOfSpans({{A, 1024}}));
}

TEST(ChangingRules, AreTheCheckedRowsThatChangeWithTheirPixelCounts)
{
    TileModel model = loadedModel(tileOfSpans({{A, 600}, {B, 300}, {C, 124}}));
    model.rows[0].newColor = X;  // changes
    model.rows[1].newColor = Y;  // changes, but unchecked
    model.rows[1].checked = false;
    const ChangingRules changing = changingRules(model);  // C keeps its color
    EXPECT_EQ(changing.rules, (std::vector<ConversionRule>{{A, X}}));
    EXPECT_EQ(changing.pixelCounts, (std::vector<int>{600}));
    // A model that was never loaded has no rows and so gives no rules.
    EXPECT_TRUE(changingRules(TileModel{}).rules.empty());
}

TEST(ApplyRules, SortsTheRulesByWhatTheTileHas)
{
    struct Case {
        const char* name;
        std::vector<ConversionRule> rules;
        int matchedRow, outsideRows, notInTile;
        std::vector<int> changedRows;
    };
    // In the mixed case the rules for A, B and A again match a row, C lies under the others and Y
    // is nowhere in the tile: 3, 1 and 1. Row 0 is hit twice but listed once in changedRows.
    const Case cases[] = {
        {"a row's color", {{B, Y}}, 1, 0, 0, {1}},
        {"a color under the others", {{C, Y}, {X, Y}}, 0, 2, 0, {}},
        {"no color of the tile", {{Y, A}}, 0, 0, 1, {}},
        {"all three, a later rule for a row again", {{A, X}, {C, X}, {Y, X}, {B, X}, {A, Y}}, 3, 1, 1, {0, 1}},
        {"none", {}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileModel model = loadedModel(twelveColorTile());
        // Unchecked beforehand, as a user may leave it; the counts must come out the same.
        model.rows[0].checked = false;
        const TileModel before = model;
        const RulesApplied applied = applyRules(model, c.rules);
        EXPECT_EQ(applied.matchedRow, c.matchedRow);
        EXPECT_EQ(applied.outsideRows, c.outsideRows);
        EXPECT_EQ(applied.notInTile, c.notInTile);
        EXPECT_EQ(applied.changedRows, c.changedRows);
        EXPECT_EQ(model.working, before.working);  // nothing is converted
        EXPECT_EQ(model.rows.size(), before.rows.size());
    }
    TileModel model = loadedModel(twelveColorTile());
    model.rows[0].checked = false;
    applyRules(model, std::vector<ConversionRule>{{A, X}, {A, Y}});
    // The later rule for the same color wins, and a row that a rule matches is checked again.
    EXPECT_EQ(model.rows[0], (ModelRow{.oldColor = A, .pixelCount = 500, .newColor = Y, .checked = true}));
}

TEST(ApplyRules, BeforeAnyLoadNoRuleFindsAColor)
{
    TileModel model;
    // Color 0 is tried because a tile filled with zeros would contain it; before a load even that
    // has to count as not in the tile.
    const RulesApplied applied = applyRules(model, std::vector<ConversionRule>{{0, 1}, {A, B}});
    EXPECT_EQ(applied.matchedRow, 0);
    EXPECT_EQ(applied.outsideRows, 0);
    EXPECT_EQ(applied.notInTile, 2);
}

}  // namespace
}  // namespace tintora
