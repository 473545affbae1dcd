/*
 * Checks the small text helpers: writing counts, trimming, reading components leniently,
 * shortening and making control characters visible. Each test runs a table of inputs and exact
 * results, so the tables also settle the edge cases, such as empty text, signs without digits and
 * characters of several bytes.
 */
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

TEST(Trimmed, DropsTheBlanksAroundTheText)
{
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // Only the ends are trimmed: in the last case the form feed between the comma and b stays.
    const Case cases[] = {
        {"", ""},           {" \t\r\n\f\v", ""}, {"a", "a"},       {"  a b  ", "a b"},
        {"\ta\r", "a"},     {"a\n", "a"},           {"\va,\fb\f", "a,\fb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(ComponentValue, ReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that does not fit, and no number at all gives 0. Halves
    // round away from zero, so 2.5 gives 3 and -2.5 gives -3. The result is held between -32768
    // and 32767, also after rounding: 32767.5 stays 32767. Leading zeros do not count towards the
    // size.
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
    // A number this long overflows any built-in integer, so the limit has to take effect while the
    // digits are read.
    EXPECT_EQ(componentValue(std::string(5000, '9')), 32767);
    EXPECT_EQ(componentValue("-" + std::string(5000, '9') + ".5"), -32768);
}

TEST(ShortenedForMessage, CutsLongTextAtACharacterWithAnEllipsis)
{
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    };
    // The limit counts bytes and leaves out the ellipsis. In the accented text bytes 5 and 6 are
    // one character: a limit of 5 falls back to four bytes, a limit of 6 keeps it.
    const Case cases[] = {
        {"255", 40, "255"},
        {std::string(40, '9'), 40, std::string(40, '9')},
        {std::string(900000, '9'), 40, std::string(40, '9') + "\u2026"},
        // "é" is two bytes: never cut between them.
        {"abcd\u00e9fg", 5, "abcd\u2026"},
        {"abcd\u00e9fg", 6, "abcd\u00e9\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortenedForMessage(c.text, c.most), c.shown) << c.text.substr(0, 20);
    }
}

TEST(PrintableText, WritesControlCharactersOutAndKeepsTheRest)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    // Tabs and printable UTF-8 stay. Controls without a short escape become two hex digits. The
    // case with a zero byte gives its length, since the string would otherwise end there.
    const Case cases[] = {
        {"grass.bmp", "grass.bmp"},
        {"tab\there", "tab\there"},
        {"caf\u00e9 \u2192 \u65e5\u672c", "caf\u00e9 \u2192 \u65e5\u672c"},
        {"\x1b]0;owned\x07.bmp", "\\e]0;owned\\a.bmp"},
        {"\x1b[31mred", "\\e[31mred"},
        {"a\nb\rc\bd\x01\x7f", "a\\nb\\rc\\bd\\x01\\x7f"},
        // C1 controls: U+009B is a one-character escape sequence opener on some terminals.
        {"x\u009b2Jy\u0085", "x\\x9b2Jy\\x85"},
        {std::string("nul\0z", 5), "nul\\x00z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printableText(c.text), c.shown);
    }
}

}  // namespace
}  // namespace tintora
