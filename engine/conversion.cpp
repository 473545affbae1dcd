#include "engine/conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace tintora {
namespace {

// Up to this many rules, testing every rule against every pixel is quickest; it needs no
// branch, so the inner loop vectorises. Longer recipes look each pixel up in a table.
constexpr std::size_t FewRules = 16;

// Pixels are converted a chunk at a time, so the copy of their colors as they were stays
// in the first-level cache while each rule passes over them.
constexpr std::size_t ChunkPixels = 1024;

std::int64_t convertChunkByMasks(std::span<ColorValue> pixels, std::span<const ConversionRule> rules)
{
    std::array<ColorValue, ChunkPixels> before;
    std::copy(pixels.begin(), pixels.end(), before.begin());
    const std::size_t n = pixels.size();
    ColorValue* out = pixels.data();
    for (const ConversionRule& rule : rules) {
        // Copies, so the compiler need not fear that writing a pixel changes the rule.
        const ColorValue oldColor = rule.oldColor;
        const ColorValue newColor = rule.newColor;
        for (std::size_t i = 0; i < n; ++i) {
            const ColorValue match = -static_cast<ColorValue>(before[i] == oldColor);
            out[i] = (out[i] & ~match) | (newColor & match);
        }
    }
    std::int64_t changed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        changed += before[i] != pixels[i];
    }
    return changed;
}

// Open addressing over the rules' old colors; a later rule overwrites an earlier one's slot,
// which is the "last one wins" meaning.
class RuleTable {
public:
    explicit RuleTable(std::span<const ConversionRule> rules)
        : m_mask(std::bit_ceil(2 * rules.size()) - 1), m_slots(m_mask + 1)
    {
        for (const ConversionRule& rule : rules) {
            Slot& slot = m_slots[find(rule.oldColor)];
            slot = {rule.oldColor, rule.newColor, true};
        }
    }

    // The new color of the last rule for `color`, or null when no rule names it.
    const ColorValue* lookUp(ColorValue color) const
    {
        const Slot& slot = m_slots[find(color)];
        return slot.used ? &slot.newColor : nullptr;
    }

private:
    struct Slot {
        ColorValue oldColor = 0;
        ColorValue newColor = 0;
        bool used = false;
    };

    std::size_t find(ColorValue color) const
    {
        std::size_t h = (static_cast<std::uint32_t>(color) * 0x9E3779B1u) & m_mask;
        while (m_slots[h].used && m_slots[h].oldColor != color) {
            h = (h + 1) & m_mask;
        }
        return h;
    }

    std::size_t m_mask;
    std::vector<Slot> m_slots;
};

std::int64_t convertByTable(std::span<ColorValue> pixels, std::span<const ConversionRule> rules)
{
    const RuleTable table(rules);
    std::int64_t changed = 0;
    for (ColorValue& pixel : pixels) {
        if (const ColorValue* next = table.lookUp(pixel)) {
            changed += *next != pixel;
            pixel = *next;
        }
    }
    return changed;
}

}  // namespace

std::int64_t convertColors(std::span<ColorValue> pixels, std::span<const ConversionRule> rules)
{
    if (rules.empty()) {
        return 0;
    }
    if (rules.size() > FewRules) {
        return convertByTable(pixels, rules);
    }
    std::int64_t changed = 0;
    for (std::size_t start = 0; start < pixels.size(); start += ChunkPixels) {
        changed += convertChunkByMasks(pixels.subspan(start, std::min(ChunkPixels, pixels.size() - start)), rules);
    }
    return changed;
}

std::vector<std::int64_t> countRuleChanges(std::span<const ColorValue> pixels, std::span<const ConversionRule> rules)
{
    std::vector<std::int64_t> counts(rules.size(), 0);
    // Only the last rule for each old color acts; this table maps that color to the rule's index.
    std::vector<ConversionRule> lastRuleOf;
    lastRuleOf.reserve(rules.size());
    for (std::size_t r = 0; r < rules.size(); ++r) {
        lastRuleOf.push_back({rules[r].oldColor, static_cast<ColorValue>(r)});
    }
    const RuleTable table(lastRuleOf);
    for (ColorValue pixel : pixels) {
        if (const ColorValue* r = table.lookUp(pixel)) {
            counts[*r] += rules[*r].newColor != pixel;
        }
    }
    return counts;
}

Tile convertTile(const Tile& source, std::span<const ConversionRule> rules)
{
    Tile result = source;
    convertColors(result.colors, rules);
    return result;
}

}  // namespace tintora
