#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora {
namespace {

TEST(CountText, IsPlainDecimal)
{
    struct Case {
        int n;
        const char* text;
    };
    for (const Case c : {Case{1024, "1024"}, Case{0, "0"}, Case{255, "255"}, Case{1, "1"}, Case{-5, "-5"}}) {
        EXPECT_EQ(countText(c.n), c.text);
    }
}

TEST(ComponentValue, ReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12", 12},     {" 12", 12},    {"12 ", 12},     {"\t12\n", 12},  {"-5", -5},
        {"1.5", 2},     {"2.5", 3},     {"-2.5", -3},    {"2.49", 2},     {"-2.49", -2},
        {"12a", 12},    {"a", 0},       {"", 0},         {"  ", 0},       {"+7", 7},
        {"-", 0},       {"+", 0},       {".", 0},        {"99999999999", 32767},
        {"-99999999999", -32768},       {"999", 999},    {"0.5", 1},      {".5", 1},
        {"-0.4", 0},    {"7.", 7},      {"32767", 32767}, {"32768", 32767}, {"-32768", -32768},
        {"-32769", -32768}, {"32767.5", 32767}, {"0012", 12}, {"1 2", 1}, {"- 5", 0},
        {"255.9x", 256}, {"00000000000000000000000000000000000000191", 191},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(componentValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ComponentValue, ToleratesDigitStringsOfAnyLength)
{
    EXPECT_EQ(componentValue(std::string(5000, '9')), 32767);
    EXPECT_EQ(componentValue("-" + std::string(5000, '9') + ".5"), -32768);
}

}  // namespace
}  // namespace tintora
