/*
 * Checks the recipe text format in both directions. Good texts must give exact rules, and bad ones
 * an exact message with the line at fault. The writer's tests compare the text itself and then
 * read it back through rulesOf, so a change to the format has to be made in reader and writer
 * together. Rule order and repeated old colors count throughout, since the lists are compared
 * element by element.
 */
#include "engine/recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintora {
namespace {

using Rules = std::vector<ConversionRule>;

// Unwraps a recipe that should be good. ASSERT_TRUE cannot be used in a function that returns a
// value, so a fault is recorded with its text and an empty list goes back to the caller. The fault
// is asked for only when the check fails.
Rules rulesOf(const RecipeRead& result)
{
    EXPECT_TRUE(result) << recipeFaultText(result.fault());
    return result.valueOr({});
}

struct GoodCase {
    const char* name;
    std::string text;
    Rules rules;
};

TEST(ReadRecipe, ReadsGoodRecipes)
{
    const ConversionRule brick{makeColor(170, 60, 40), makeColor(60, 90, 150)};
    const ConversionRule sand{makeColor(200, 190, 170), makeColor(90, 130, 200)};
    // A # ends the rule wherever it stands, even right after a digit as in 130,200#, and an arrow
    // behind it does not count as a second one. Two rules for the same old color are both kept, in
    // order, as the reader does not merge them.
    const GoodCase cases[] = {
        {"header only", "tintora-recipe 1\n", {}},
        {"header without line end", "tintora-recipe 1", {}},
        {"two rules", "tintora-recipe 1\n170,60,40 -> 60,90,150\n200,190,170 -> 90,130,200\n", {brick, sand}},
        {"no line end after the last rule", "tintora-recipe 1\n170,60,40 -> 60,90,150", {brick}},
        {"comments and blank lines", "tintora-recipe 1\n# brick\n\n   \n170,60,40 -> 60,90,150\n  # indented\n", {brick}},
        {"spaces around every number and the arrow", "tintora-recipe 1\n  170 , 60 ,\t40->60,  90 , 150  \n", {brick}},
        {"no spaces at all", "tintora-recipe 1\n170,60,40->60,90,150\n", {brick}},
        {"Windows line ends", "tintora-recipe 1\r\n170,60,40 -> 60,90,150\r\n", {brick}},
        {"leading zeros", "tintora-recipe 1\n0170,060,040 -> 60,90,150\n", {brick}},
        {"extremes", "tintora-recipe 1\n0,0,0 -> 255,255,255\n", {{0, 0xFFFFFF}}},
        {"same old color twice kept in order", "tintora-recipe 1\n1,2,3 -> 4,5,6\n1,2,3 -> 7,8,9\n",
         {{makeColor(1, 2, 3), makeColor(4, 5, 6)}, {makeColor(1, 2, 3), makeColor(7, 8, 9)}}},
        {"header with spaces", "  tintora-recipe   1  \n", {}},
        {"a comment after a rule", "tintora-recipe 1\n170,60,40 -> 60,90,150  # outline\n200,190,170->90,130,200#\n",
         {brick, sand}},
        {"a comment holding an arrow and a rule", "tintora-recipe 1\n170,60,40 -> 60,90,150 # was 1,2,3 -> 4,5,6\n", {brick}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFtintora-recipe 1\n170,60,40 -> 60,90,150\n", {brick}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rulesOf(readRecipe(c.text)), c.rules);
    }
}

struct BadCase {
    std::string text;
    std::string message;
};

TEST(ReadRecipe, RefusesBadRecipesWithTheLineAndWhy)
{
    const std::string header = "tintora-recipe 1\n";
    const std::string good = "1,2,3 -> 4,5,6\n";
    const std::string shape = "expected R,G,B -> R,G,B";
    const std::string noHeader = "line 1: expected the header \"tintora-recipe 1\"";
    // The shape of a line is judged apart from its numbers. An empty component, as in 1,,3, or a
    // missing one is a fault of shape, while 1 2 or 1.5 has its place between the commas and is
    // refused as a component. The comment is cut off first, so 1,2,3 # -> 4,5,6 has no arrow left.
    // Version 0 is a bad header, but version 2 is well formed and gets a message of its own.
    const BadCase cases[] = {
        {"", noHeader},
        {"1,2,3 -> 4,5,6\n", noHeader},
        {"# comment first\ntintora-recipe 1\n", noHeader},
        {"tintora-recipe\n", noHeader},
        {"tintora-recipe1\n", noHeader},
        {"tintora-recipe 0\n", noHeader},
        {"tintora-recipe one\n", noHeader},
        {"tintora-recipe 1 extra\n", noHeader},
        {"tintora-recipe 2\n1,2,3 -> 4,5,6\n", "line 1: recipe version 2 is newer than this Tintora reads (1)"},
        {header + good + "1,2,3 4,5,6\n", "line 3: " + shape},
        {header + good + "1,2,3 -> 4,5\n", "line 3: " + shape},
        {header + "1,2 -> 4,5,6\n", "line 2: " + shape},
        {header + "1,2,3,4 -> 4,5,6\n", "line 2: " + shape},
        {header + "1,2,3 -> 4,5,6,\n", "line 2: " + shape},
        {header + "1,,3 -> 4,5,6\n", "line 2: " + shape},
        {header + "1,2,3 -> 4,5,6 -> 7,8,9\n", "line 2: " + shape},
        {header + "1,2,3 => 4,5,6\n", "line 2: " + shape},
        {header + "# 1,2,3 -> 4,5,6\n1,2,3 -> 4,5,6 x # a comment after a fault\n", "line 3: 6 x is not a component (0 to 255)"},
        {header + "1,2,3 # -> 4,5,6\n", "line 2: " + shape},
        {header + good + good + "\n1,2,3 -> 256,0,0\n", "line 5: 256 is not a component (0 to 255)"},
        {header + "-1,2,3 -> 4,5,6\n", "line 2: -1 is not a component (0 to 255)"},
        {header + "1.5,2,3 -> 4,5,6\n", "line 2: 1.5 is not a component (0 to 255)"},
        {header + "0x10,2,3 -> 4,5,6\n", "line 2: 0x10 is not a component (0 to 255)"},
        {header + "1,2,3 -> 4,5,99999999999999999999\n", "line 2: 99999999999999999999 is not a component (0 to 255)"},
        {header + "1 2,3,4 -> 4,5,6\n", "line 2: 1 2 is not a component (0 to 255)"},
    };
    for (const BadCase& c : cases) {
        // The recipe text itself labels the failure, as these cases have no name.
        SCOPED_TRACE(c.text);
        const RecipeRead result = readRecipe(c.text);
        ASSERT_FALSE(result);
        EXPECT_EQ(recipeFaultText(result.fault()), c.message);
    }
}

TEST(ReadRecipe, TheFirstFaultIsTheOneReported)
{
    const RecipeRead result = readRecipe("tintora-recipe 1\nbad\n300,0,0 -> 0,0,0\n");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.fault().line, 2);
}

TEST(RecipeText, WritesTheHeaderAndOneRuleALineThatReadBackTheSame)
{
    // The first and third rule share their old color, so a writer that dropped or sorted repeats
    // would fail here.
    const Rules rules = {{makeColor(170, 60, 40), makeColor(60, 90, 150)},
                         {makeColor(0, 0, 0), makeColor(255, 255, 255)},
                         {makeColor(170, 60, 40), makeColor(1, 2, 3)}};
    const std::string text = recipeText(rules);
    EXPECT_EQ(text, "tintora-recipe 1\n170,60,40 -> 60,90,150\n0,0,0 -> 255,255,255\n170,60,40 -> 1,2,3\n");
    EXPECT_EQ(rulesOf(readRecipe(text)), rules);
    // No rules still give the header, because a text without it is refused when read.
    EXPECT_EQ(recipeText({}), "tintora-recipe 1\n");
}

TEST(RecipeText, GivesEachRuleItsPixelCountAsAComment)
{
    // The counts run parallel to the rules, one for each. They are written behind a #, so the
    // reader drops them and the rules come back unchanged; a count of 1 takes the singular.
    const Rules rules = {{makeColor(0, 0, 0), makeColor(1, 2, 3)}, {makeColor(9, 9, 9), makeColor(8, 8, 8)}};
    const std::vector<int> counts = {112, 1};
    const std::string text = recipeText(rules, counts);
    EXPECT_EQ(text, "tintora-recipe 1\n0,0,0 -> 1,2,3  # 112 pixels\n9,9,9 -> 8,8,8  # 1 pixel\n");
    EXPECT_EQ(rulesOf(readRecipe(text)), rules);
}

}  // namespace
}  // namespace tintora
