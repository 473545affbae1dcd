/*
 * Checks the color counts of tiles and big pictures against rows written by hand and against slow,
 * literal counts used as oracles. One order runs through all of it: the larger pixel count comes
 * first, and on equal counts the larger color value. The named cases hold both the census and its
 * literal counterpart to the same rows, and that counterpart then judges random tiles. Full lists
 * of colors are checked for order and totals, and pictures of about a million pixels are counted
 * both at once and row by row. Random input comes from fixed seeds.
 */
#include "engine/census.h"
#include "literal_census.h"
#include "tile_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::literalColorCensus;
using test::tileOfSpans;

// Turns a whole census into one line, so that a failed comparison prints all of it. One color on
// the whole tile reads "(4242, 1024) other 0 shown 1024".
std::string describe(const ColorCensus& census)
{
    std::ostringstream text;
    for (const CensusRow& row : census.rows) {
        text << "(" << row.color << ", " << row.pixelCount << ") ";
    }
    text << "other " << census.otherCount << " shown " << census.shownCount;
    return text.str();
}

// Builds an expected census, summing shownCount from the rows so a case cannot contradict itself.
// The rows of the eleven-color case add up to 1,020, which with 4 others makes the full 1,024.
ColorCensus censusOf(std::vector<CensusRow> rows, int otherCount)
{
    ColorCensus census;
    census.rows = std::move(rows);
    census.otherCount = otherCount;
    for (const CensusRow& row : census.rows) {
        census.shownCount += row.pixelCount;
    }
    return census;
}

Tile allDistinctTile()
{
    Tile tile;
    for (int s = 0; s < TilePixels; ++s) {
        // The largest product, 1023 * 16411 = 16,788,453, fits an int and is the only one to pass
        // 2^24; it wraps to 11,237, which no other pixel has.
        tile.colors[s] = (s * 16411) % (1 << 24);  // 16411 is odd, so all 1,024 differ
    }
    return tile;
}

ColorCensus allDistinctCensus()
{
    const Tile tile = allDistinctTile();
    std::vector<ColorValue> colors(tile.colors.begin(), tile.colors.end());
    // With every count at 1 the order rests on the color alone, so the rows are the largest values
    // in descending order.
    std::sort(colors.begin(), colors.end(), std::greater<>());
    std::vector<CensusRow> rows;
    for (int i = 0; i < CensusRowsShown; ++i) {
        rows.push_back({colors[i], 1});
    }
    // Ten rows of one pixel each leave 1,024 - 10 = 1,014. This number has to change together with
    // CensusRowsShown.
    return censusOf(rows, 1014);
}

struct NamedCase {
    const char* name;
    Tile tile;
    ColorCensus expected;
};

std::vector<NamedCase> namedCases()
{
    // Each span is a color and its number of pixels, and the spans of a case add up to 1,024. The
    // colors are laid out in an order different from that of the expected rows wherever there are
    // several, so the sorting is tested too.
    return {
        {"one color", tileOfSpans({{4242, 1024}}), censusOf({{4242, 1024}}, 0)},
        {"three colors", tileOfSpans({{5, 100}, {3, 900}, {7, 24}}), censusOf({{3, 900}, {5, 100}, {7, 24}}, 0)},
        {"half white half black", tileOfSpans({{0, 512}, {16777215, 512}}),
         censusOf({{16777215, 512}, {0, 512}}, 0)},
        {"exactly ten colors",
         tileOfSpans({{10, 100}, {20, 100}, {30, 100}, {40, 100}, {50, 100}, {60, 100}, {70, 100}, {80, 100},
                      {90, 100}, {100, 124}}),
         censusOf({{100, 124}, {90, 100}, {80, 100}, {70, 100}, {60, 100}, {50, 100}, {40, 100}, {30, 100},
                   {20, 100}, {10, 100}},
                  0)},
        // The three least used tie on 4 pixels; the smallest color of them is left out.
        {"eleven colors, tie on the smallest count",
         tileOfSpans({{1, 4}, {2, 200}, {3, 4}, {4, 200}, {5, 200}, {6, 200}, {7, 100}, {8, 50}, {9, 50}, {10, 12},
                      {11, 4}}),
         censusOf({{6, 200}, {5, 200}, {4, 200}, {2, 200}, {7, 100}, {9, 50}, {8, 50}, {10, 12}, {11, 4}, {3, 4}},
                  4)},
        {"all 1,024 distinct", allDistinctTile(), allDistinctCensus()},
    };
}

TEST(ColorCensus, NamedCasesGiveTheirExpectedRows)
{
    for (const NamedCase& c : namedCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(takeColorCensus(c.tile)), describe(c.expected));
        // Holds the oracle itself to the hand-written rows, since the random test below has only
        // the oracle to compare with.
        EXPECT_EQ(describe(literalColorCensus(c.tile)), describe(c.expected));
    }
}

TEST(ColorCensus, EveryCensusCoversTheWholeTile)
{
    for (const NamedCase& c : namedCases()) {
        SCOPED_TRACE(c.name);
        const ColorCensus census = takeColorCensus(c.tile);
        // Holds whatever the colors are: a pixel is counted either in a shown row or among the
        // others, and a tile has at least one color.
        EXPECT_EQ(census.shownCount + census.otherCount, TilePixels);
        EXPECT_GE(census.rows.size(), 1u);
        EXPECT_LE(census.rows.size(), static_cast<std::size_t>(CensusRowsShown));
    }
}

struct RandomFamily {
    int distinct;
    test::CountSpread spread;
    ColorValue lowest;
    // 64 bits wide because the widest family spans 2^32 values, which a 32-bit int cannot hold.
    std::int64_t range;
};

TEST(ColorCensus, MatchesTheLiteralProcedureOnRandomTiles)
{
    using test::CountSpread;
    std::vector<RandomFamily> families;
    // 10, 11 and 12 lie around the number of rows shown, where leftovers first appear; 1024 gives
    // each pixel a color of its own. The narrow range of 2,048 values still has room for that
    // many.
    for (int distinct : {1, 2, 10, 11, 12, 64, 65, 100, 1024}) {
        for (CountSpread spread : {CountSpread::Even, CountSpread::Random, CountSpread::Heavy}) {
            families.push_back({distinct, spread, 0, 1 << 24});  // any color
            families.push_back({distinct, spread, 1000, 2048});  // neighbouring values
        }
    }
    // Values a tile never holds from a picture still sort as signed numbers.
    families.push_back({100, CountSpread::Random, INT32_MIN, 1LL << 32});

    std::uint32_t seed = 1;
    for (const RandomFamily& f : families) {
        // The seed advances with each round and is not reset between families, so the 55 families
        // use seeds 1 to 440 and the number in the trace identifies one tile.
        for (int round = 0; round < 8; ++round, ++seed) {
            const Tile tile = test::randomTile(seed, f.distinct, f.spread, f.lowest, f.range);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << f.distinct << " colors");
            ASSERT_EQ(describe(takeColorCensus(tile)), describe(literalColorCensus(tile)));
        }
    }
}

TEST(CountEveryColor, ListsEveryColorInTheCensusOrder)
{
    using test::CountSpread;
    std::uint32_t seed = 500;
    for (int distinct : {1, 11, 65, 1024}) {
        for (CountSpread spread : {CountSpread::Even, CountSpread::Heavy}) {
            const Tile tile = test::randomTile(++seed, distinct, spread);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << distinct << " colors");
            const std::vector<CensusRow> rows = countEveryColor(tile.colors);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(distinct));
            const ColorCensus census = literalColorCensus(tile);
            // The census must be the beginning of the full list. This form of std::equal reads as
            // many elements from rows as the census has, which the size check above makes
            // possible.
            EXPECT_TRUE(std::equal(census.rows.begin(), census.rows.end(), rows.begin()));
            int total = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                total += rows[i].pixelCount;
                if (i > 0) {
                    const CensusRow& before = rows[i - 1];
                    // The comparison is strict, so a color listed twice with the same count fails
                    // here as well.
                    EXPECT_TRUE(before.pixelCount > rows[i].pixelCount ||
                                (before.pixelCount == rows[i].pixelCount && before.color > rows[i].color));
                }
            }
            EXPECT_EQ(total, TilePixels);
        }
    }
    EXPECT_TRUE(countEveryColor({}).empty());
}

// The pixels sorted, equal runs counted and the rows sorted by the census's rule: the oracle
// for the faster counts of big pictures.
std::vector<CensusRow> literalEveryColor(std::vector<ColorValue> pixels)
{
    std::sort(pixels.begin(), pixels.end());
    std::vector<CensusRow> rows;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // After sorting, equal colors are neighbours, so a change of value starts a new row at 0
        // and each pixel adds to the last row. For 7, 3, 7 this gives (3, 1) and (7, 2), which the
        // final sort turns into (7, 2), (3, 1).
        if (i == 0 || pixels[i] != pixels[i - 1]) {
            rows.push_back({pixels[i], 0});
        }
        ++rows.back().pixelCount;
    }
    std::sort(rows.begin(), rows.end(), [](const CensusRow& a, const CensusRow& b) {
        return a.pixelCount != b.pixelCount ? a.pixelCount > b.pixelCount : a.color > b.color;
    });
    return rows;
}

struct BigPicture {
    const char* what;
    int pixels;
    ColorValue lowest;
    std::int64_t range;  // colors are drawn from [lowest, lowest + range)
    int heavyColor;      // a color given every eighth pixel, or -1
};

TEST(CountEveryColor, BigPicturesAreCountedAsTheLiteralCountDoes)
{
    // The third case runs from -5,000 to 16,782,215, past both ends of 24 bits. The last has 1,010
    // possible values, of which only the top ten, from 16,777,216 on, no longer fit.
    const BigPicture cases[] = {
        {"as many colors as pixels, most of them once", 1 << 20, 0, 1 << 24, -1},
        {"a few colors, one of them everywhere: counts far above their number", (1 << 20) + 3, 1000, 3, 0xFFFFFF},
        {"values past 24 bits either way, which no picture holds", 1 << 20, -5000, (1 << 24) + 10000, -1},
        {"a few values past 24 bits among true colors", 1 << 20, (1 << 24) - 1000, 1010, -1},
    };
    // One generator serves all cases and the row lengths too, so inserting a case changes the
    // pixels of those after it.
    std::mt19937 rng(2024);
    for (const BigPicture& c : cases) {
        SCOPED_TRACE(c.what);
        // The distribution includes its upper bound, hence range - 1.
        std::uniform_int_distribution<std::int64_t> pick(0, c.range - 1);
        std::vector<ColorValue> pixels(static_cast<std::size_t>(c.pixels));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Indices 0, 8, 16 and so on take the heavy color. In the second case that makes
            // 131,073 pixels of one color, while three others share the rest.
            pixels[i] = c.heavyColor >= 0 && i % 8 == 0 ? c.heavyColor : static_cast<ColorValue>(c.lowest + pick(rng));
        }
        const std::vector<CensusRow> expected = literalEveryColor(pixels);
        ASSERT_EQ(countEveryColor(pixels), expected);
        // The same pixels a row at a time, rows of uneven lengths, give the same rows.
        EveryColorTally tally;
        std::uniform_int_distribution<std::size_t> rowLength(0, 5000);
        for (std::size_t at = 0; at < pixels.size();) {
            // A length of 0 is possible and adds an empty row; the last row is cut to the pixels
            // that remain.
            const std::size_t length = std::min(rowLength(rng), pixels.size() - at);
            tally.add(std::span(pixels).subspan(at, length));
            at += length;
        }
        EXPECT_EQ(tally.pixels(), c.pixels);
        ASSERT_EQ(tally.rows(), expected);
    }
}

}  // namespace
}  // namespace tintora
