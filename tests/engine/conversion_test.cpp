/*
 * Checks the recoloring of tiles and pixel buffers by lists of rules, and the count of pixels each
 * rule changes. Two ideas carry all the tests: rules are matched against the colors before the
 * conversion, so they never feed each other, and of several rules for one old color the last wins.
 * Fixed cases spell this out on a striped tile. Random pictures are then compared with a plain
 * pixel-by-rule loop and with a backward search for the deciding rule.
 */
#include "engine/conversion.h"
#include "tile_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tintora {
namespace {

constexpr ColorValue A = 0x102030;
constexpr ColorValue B = 0x405060;
constexpr ColorValue C = 0x708090;
constexpr ColorValue AOffByOne = A + 256;  // green one higher
constexpr ColorValue X = 0xABCDEF;
constexpr ColorValue Y = 0x010101;

// The order matters: the expected list of a case gives at each position what the palette color at
// that position becomes.
const std::vector<ColorValue> Palette = {A, B, C, AOffByOne};

struct ConversionCase {
    const char* name;
    std::vector<ConversionRule> rules;
    std::vector<ColorValue> expected;  // what each palette color becomes
};

TEST(ConvertTile, AppliesRulesAgainstTheSourceColors)
{
    // In the chain, A becomes B and stays B, because the rule B to C looks at the source, where
    // that pixel was A. In the ten rules, X to B does nothing for the same reason: X appears only
    // as a result.
    const ConversionCase cases[] = {
        {"no rules", {}, {A, B, C, AOffByOne}},
        {"old color absent", {{X, Y}}, {A, B, C, AOffByOne}},
        {"identity rule", {{A, A}, {B, B}}, {A, B, C, AOffByOne}},
        {"one rule", {{A, X}}, {X, B, C, AOffByOne}},
        {"swap", {{A, B}, {B, A}}, {B, A, C, AOffByOne}},
        {"chain does not cascade", {{A, B}, {B, C}}, {B, C, C, AOffByOne}},
        {"chain written backwards", {{B, C}, {A, B}}, {B, C, C, AOffByOne}},
        {"same old color, later wins", {{A, X}, {A, Y}}, {Y, B, C, AOffByOne}},
        {"off by one component untouched", {{A, X}, {A + 1, Y}, {A + 65536, Y}}, {X, B, C, AOffByOne}},
        {"ten rules", {{A, X}, {B, Y}, {C, A}, {X, B}, {Y, C}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {AOffByOne, 9}},
         {X, Y, A, 9}},
    };
    const Tile source = test::stripedTile(Palette);
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy to compare with afterwards, since the conversion must return a new tile and leave
        // its source alone.
        const Tile before = source;
        const Tile result = convertTile(source, c.rules);
        EXPECT_EQ(result, test::stripedTile(c.expected));
        EXPECT_EQ(source, before);
    }
}

TEST(ConvertTile, OneColorTileTakesTheNewColorEverywhere)
{
    const std::vector<ConversionRule> rules = {{GreyBackground, 0}};
    EXPECT_EQ(convertTile(test::tileOfOneColor(GreyBackground), rules), test::tileOfOneColor(0));
}

TEST(ConvertTile, ConvertingTwiceFromTheSourceGivesTheSameTile)
{
    const Tile source = test::randomTile(7, 12, test::CountSpread::Random);
    // The rules form a chain out of the tile's own first two pixels, so results fed back into the
    // source would show up in the second conversion.
    const std::vector<ConversionRule> rules = {{source.colors[0], source.colors[1]}, {source.colors[1], X}};
    EXPECT_EQ(convertTile(source, rules), convertTile(source, rules));
}

// The conversion done literally: for each pixel, each rule in order against the pixel as it was.
std::vector<ColorValue> literalConversion(const std::vector<ColorValue>& source, const std::vector<ConversionRule>& rules)
{
    std::vector<ColorValue> result = source;
    for (std::size_t p = 0; p < source.size(); ++p) {
        for (const ConversionRule& rule : rules) {
            // Compares with the source but writes to the result, so a new color is never matched
            // again. There is no break, so a later rule for the same old color overwrites an
            // earlier one.
            if (source[p] == rule.oldColor) {
                result[p] = rule.newColor;
            }
        }
    }
    return result;
}

struct RandomPicture {
    std::vector<ColorValue> pixels;
    std::vector<ConversionRule> rules;
};

// A picture of any length drawn from a small palette, and rules among the same colors
// (swaps, chains, repeated old colors and identities all turn up) plus some absent colors.
RandomPicture randomPicture(std::mt19937& rng)
{
    // Length 0 is included, so empty pictures are converted too.
    std::uniform_int_distribution<int> lengthOf(0, 5000);
    std::uniform_int_distribution<ColorValue> anyColor(0, 0xFFFFFF);
    // At least one color, because the pick below has size() - 1 as its upper bound and would wrap
    // around on an empty palette.
    std::vector<ColorValue> palette(std::uniform_int_distribution<int>(1, 40)(rng));
    for (ColorValue& c : palette) {
        c = anyColor(rng);
    }
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    RandomPicture picture;
    picture.pixels.resize(lengthOf(rng));
    for (ColorValue& p : picture.pixels) {
        p = palette[pick(rng)];
    }
    const int ruleCount = std::uniform_int_distribution<int>(0, 60)(rng);
    for (int r = 0; r < ruleCount; ++r) {
        // About one rule in eight takes its old color from the whole range and so mostly matches
        // nothing; the others start from a palette color.
        const ColorValue oldColor = rng() % 8 == 0 ? anyColor(rng) : palette[pick(rng)];
        picture.rules.push_back({oldColor, rng() % 2 == 0 ? palette[pick(rng)] : anyColor(rng)});
    }
    return picture;
}

TEST(ConvertColors, MatchesTheLiteralProcedureOnRandomPictures)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round) {
        const RandomPicture picture = randomPicture(rng);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << picture.pixels.size() << " pixels, "
                                        << picture.rules.size() << " rules");
        const std::vector<ColorValue> expected = literalConversion(picture.pixels, picture.rules);
        std::vector<ColorValue> pixels = picture.pixels;
        // Converts in place and returns how many pixels now differ. Pixels matched by an identity
        // rule do not count, as the comparison below shows.
        const std::int64_t changed = convertColors(pixels, picture.rules);
        ASSERT_EQ(pixels, expected);

        std::int64_t expectedChanged = 0;
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            expectedChanged += picture.pixels[p] != expected[p];
        }
        EXPECT_EQ(changed, expectedChanged);
    }
}

TEST(CountRuleChanges, EachPixelIsCountedForTheRuleThatChangesIt)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        const RandomPicture picture = randomPicture(rng);
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<std::int64_t> expected(picture.rules.size(), 0);
        for (ColorValue p : picture.pixels) {
            // Walks from the last rule to the first; testing before decrementing keeps the
            // unsigned index from wrapping. The first match found this way decides the pixel, so
            // the search stops there even when that rule is an identity and adds 0.
            for (std::size_t r = picture.rules.size(); r-- > 0;) {
                if (picture.rules[r].oldColor == p) {
                    expected[r] += picture.rules[r].newColor != p;
                    break;
                }
            }
        }
        EXPECT_EQ(countRuleChanges(picture.pixels, picture.rules), expected);
    }
}

TEST(CountRuleChanges, OutdoneAndIdentityRulesChangeNothing)
{
    const std::vector<ColorValue> pixels = {A, A, B, C, C, C};
    const std::vector<ConversionRule> rules = {{A, X}, {B, B}, {C, A}, {A, Y}, {X, Y}};
    // A to X loses both A pixels to the later A to Y, which gets 2. B to B changes nothing, C to A
    // gets 3, and no pixel is X.
    EXPECT_EQ(countRuleChanges(pixels, rules), (std::vector<std::int64_t>{0, 0, 3, 2, 0}));
}

}  // namespace
}  // namespace tintora
