/*
 * Reads recipe text into conversion rules and writes rules back as text. Reading goes line by
 * line: the first line must be the header, and later lines lose their comment and are split at the
 * arrow, then at the commas, then read as numbers. The helpers share one Reader, which holds the
 * current line number and the first fault. An empty optional from a helper means the fault is
 * already recorded there, and that ends the loop.
 */
#include "engine/recipe.h"

#include "engine/text.h"

#include <algorithm>
#include <optional>

namespace tintora {
namespace {

constexpr std::string_view Header = "tintora-recipe";
constexpr std::string_view Arrow = "->";
constexpr std::string_view RuleShape = "expected R,G,B -> R,G,B";

bool allDigits(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The value of a digit string, saturated well above any component or version.
long long decimal(std::string_view digits)
{
    // Stopping at 2^40 keeps the next step, ten times the value plus a digit, far inside long
    // long, while the result still compares as too large for a component or a version.
    constexpr long long TooLarge = 1LL << 40;
    long long value = 0;
    for (char c : digits) {
        value = std::min(TooLarge, value * 10 + (c - '0'));
    }
    return value;
}

struct Reader {
    int line = 0;
    std::optional<RecipeFault> fault;

    // The fault takes the reader's current line, so readRecipe must advance it before parsing a
    // line. A fault already held is kept.
    void refuse(std::string reason)
    {
        if (!fault) {
            fault = RecipeFault{line, std::move(reason)};
        }
    }
};

void readHeader(std::string_view text, Reader& reader)
{
    text = trimmed(text);
    const std::string expected = "expected the header \"" + std::string(Header) + " " + std::to_string(RecipeVersion) + "\"";
    if (!text.starts_with(Header)) {
        return reader.refuse(expected);
    }
    const std::string_view version = trimmed(text.substr(Header.size()));
    // The sizes match when trimming removed nothing, meaning no blank stood between the name and
    // the number: "tintora-recipe1" and a bare "tintora-recipe" are both refused here.
    if (version.size() == text.size() - Header.size() || !allDigits(version)) {
        return reader.refuse(expected);
    }
    const long long number = decimal(version);
    // A version with too many digits has been saturated by decimal, so it lands here too.
    if (number > RecipeVersion) {
        return reader.refuse("recipe version " + shortenedForMessage(version) + " is newer than this Tintora reads (" +
                             std::to_string(RecipeVersion) + ")");
    }
    if (number < 1) {
        return reader.refuse(expected);
    }
}

std::optional<int> readComponent(std::string_view field, Reader& reader)
{
    field = trimmed(field);
    if (field.empty()) {
        reader.refuse(std::string(RuleShape));
        return std::nullopt;
    }
    // The digit check comes first because decimal takes digits only. It also turns away signs, so
    // -1 is refused like 256, while 007 reads as 7.
    if (!allDigits(field) || decimal(field) > 255) {
        reader.refuse(shortenedForMessage(field) + " is not a component (0 to 255)");
        return std::nullopt;
    }
    return static_cast<int>(decimal(field));
}

std::optional<ColorValue> readColor(std::string_view text, Reader& reader)
{
    int components[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        // The first two fields must be followed by a comma and the third must not: "1,2" fails at
        // i = 1, and "1,2,3,4" fails at i = 2 with "3,4" left over.
        if ((i < 2) != (comma != std::string_view::npos)) {
            reader.refuse(std::string(RuleShape));
            return std::nullopt;
        }
        const std::optional<int> c = readComponent(text.substr(0, comma), reader);
        if (!c) {
            return std::nullopt;
        }
        components[i] = *c;
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    return makeColor(components[0], components[1], components[2]);
}

std::optional<ConversionRule> readRule(std::string_view text, Reader& reader)
{
    const std::size_t arrow = text.find(Arrow);
    if (arrow == std::string_view::npos || text.find(Arrow, arrow + Arrow.size()) != std::string_view::npos) {
        reader.refuse(std::string(RuleShape));
        return std::nullopt;
    }
    const std::optional<ColorValue> oldColor = readColor(text.substr(0, arrow), reader);
    if (!oldColor) {
        return std::nullopt;
    }
    const std::optional<ColorValue> newColor = readColor(text.substr(arrow + Arrow.size()), reader);
    if (!newColor) {
        return std::nullopt;
    }
    return ConversionRule{*oldColor, *newColor};
}

}  // namespace

std::string recipeFaultText(const RecipeFault& fault)
{
    return "line " + std::to_string(fault.line) + ": " + fault.reason;
}

RecipeRead readRecipe(std::string_view text)
{
    // Some editors start UTF-8 text with a byte-order mark; it is not part of the header.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    Reader reader;
    std::vector<ConversionRule> rules;
    std::size_t start = 0;
    // With <= rather than <, empty text still yields one empty line, which readHeader refuses.
    // Text ending in a newline yields a last empty line, which is skipped.
    while (!reader.fault && start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        ++reader.line;
        start = end + 1;
        // The header is handled before comments are cut, so a # after the version is refused.
        if (reader.line == 1) {
            readHeader(line, reader);
            continue;
        }
        // A comment runs from '#' to the line's end, on a line of its own or after a rule.
        const std::string_view content = trimmed(line.substr(0, line.find('#')));
        if (content.empty()) {
            continue;
        }
        if (const std::optional<ConversionRule> rule = readRule(content, reader)) {
            rules.push_back(*rule);
        }
    }
    if (reader.fault) {
        return *reader.fault;
    }
    return rules;
}

std::string recipeColorText(ColorValue color)
{
    const ColorComponents c = splitColor(color);
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::string recipeText(std::span<const ConversionRule> rules, std::span<const int> pixelCounts)
{
    std::string text = std::string(Header) + " " + std::to_string(RecipeVersion) + "\n";
    for (std::size_t i = 0; i < rules.size(); ++i) {
        text += recipeColorText(rules[i].oldColor) + " -> " + recipeColorText(rules[i].newColor);
        // pixelCounts may be shorter than rules, or empty; rules past its end get no comment.
        if (i < pixelCounts.size()) {
            text += "  # " + std::to_string(pixelCounts[i]) + (pixelCounts[i] == 1 ? " pixel" : " pixels");
        }
        text += "\n";
    }
    return text;
}

}  // namespace tintora
