/*
 * Checks how a color value comes apart into red, green and blue and is put together again. Red is
 * the lowest byte and blue the highest, so 0x123456 splits into 0x56, 0x34 and 0x12. Both
 * directions must undo each other for every 24-bit value, and building also clamps components
 * outside 0 to 255.
 */
#include "engine/color.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

struct SplitCase {
    ColorValue value;
    ColorComponents components;
};

TEST(SplitColor, GivesRedGreenAndBlue)
{
    const SplitCase cases[] = {
        {0, {0, 0, 0}},          {16777215, {255, 255, 255}}, {12566463, {191, 191, 191}},
        {255, {255, 0, 0}},      {65280, {0, 255, 0}},        {16711680, {0, 0, 255}},
        {256, {0, 1, 0}},        {65536, {0, 0, 1}},          {0x123456, {0x56, 0x34, 0x12}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(splitColor(c.value), c.components);
        EXPECT_EQ(makeColor(c.components.red, c.components.green, c.components.blue), c.value);
    }
}

TEST(SplitColor, GreyBackgroundIsRedGreenBlue191)
{
    EXPECT_EQ(GreyBackground, 12566463);
    EXPECT_EQ(splitColor(GreyBackground), (ColorComponents{191, 191, 191}));
}

TEST(SplitColor, RoundTripsThroughMakeColorForEveryColor)
{
    // Mismatches are counted and reported once, with the first value, instead of one failure for
    // each of up to 16,777,216 colors.
    int mismatches = 0;
    ColorValue firstMismatch = -1;
    for (ColorValue v = 0; v <= 16777215; ++v) {
        const ColorComponents c = splitColor(v);
        if (makeColor(c.red, c.green, c.blue) != v) {
            if (mismatches++ == 0) {
                firstMismatch = v;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first at " << firstMismatch;
}

struct MakeCase {
    int red;
    int green;
    int blue;
    ColorValue value;
};

TEST(MakeColor, ClampsEachComponentIntoTheByteRange)
{
    // Unclamped, 256 would carry into the next component. In the last case -32768 becomes 0 and
    // 32767 becomes 255, while 12 stays.
    const MakeCase cases[] = {
        {191, 191, 191, 12566463}, {999, 0, 0, 255},    {-99, 0, 0, 0},         {0, 999, 0, 65280},
        {0, -99, 7, 7 * 65536},    {0, 0, 999, 16711680}, {0, 0, -1, 0},        {256, 256, 256, 16777215},
        {-32768, 32767, 12, 12 * 65536 + 255 * 256},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << ", " << c.green << ", " << c.blue);
        EXPECT_EQ(makeColor(c.red, c.green, c.blue), c.value);
    }
}

}  // namespace
}  // namespace tintora
