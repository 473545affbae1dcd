#include "engine/conversion.h"
#include "tile_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

constexpr ColorValue A = 0x102030;
constexpr ColorValue B = 0x405060;
constexpr ColorValue C = 0x708090;
constexpr ColorValue AOffByOne = A + 256;  // green one higher
constexpr ColorValue X = 0xABCDEF;
constexpr ColorValue Y = 0x010101;

const std::vector<ColorValue> Palette = {A, B, C, AOffByOne};

struct ConversionCase {
    const char* name;
    std::vector<ConversionRule> rules;
    std::vector<ColorValue> expected;  // what each palette color becomes
};

TEST(ConvertTile, AppliesRulesAgainstTheSourceColors)
{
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
    const std::vector<ConversionRule> rules = {{source.colors[0], source.colors[1]}, {source.colors[1], X}};
    EXPECT_EQ(convertTile(source, rules), convertTile(source, rules));
}

}  // namespace
}  // namespace tintora
