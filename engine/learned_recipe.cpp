/*
 * Walks two pictures of equal size in step and remembers, for each visible old color, the first
 * new color it met and where. A color that changed adds one rule at its first pixel; a later pixel
 * that disagrees ends the walk with a fault giving both places.
 */
#include "engine/learned_recipe.h"

#include <unordered_map>

namespace tintora {
namespace {

constexpr std::uint8_t Opaque = 255;

std::uint8_t alphaAt(const PixelRows& rows, std::size_t i)
{
    return rows.alpha.empty() ? Opaque : rows.alpha[i];
}

PixelPlace placeOf(std::size_t i, int width)
{
    return {static_cast<int>(i % static_cast<std::size_t>(width)), static_cast<int>(i / static_cast<std::size_t>(width))};
}

struct Seen {
    ColorValue newColor = 0;
    std::size_t firstPixel = 0;
};

}  // namespace

LearnResult learnRecipe(const PixelRows& before, const PixelRows& after)
{
    if (before.width != after.width || before.height != after.height) {
        return LearnFault{.kind = LearnFaultKind::SizesDiffer};
    }
    std::unordered_map<ColorValue, Seen> seen;
    std::vector<ConversionRule> rules;
    for (std::size_t i = 0; i < before.colors.size(); ++i) {
        // Tested before transparent pixels are skipped, so a pixel that turns from transparent to
        // visible is a fault too.
        if (alphaAt(before, i) != alphaAt(after, i)) {
            return LearnFault{.kind = LearnFaultKind::AlphaChanged, .first = placeOf(i, before.width)};
        }
        // Transparent pixels are not colors: a recolor leaves them alone.
        if (alphaAt(before, i) == 0) {
            continue;
        }
        const ColorValue oldColor = before.colors[i];
        const ColorValue newColor = after.colors[i];
        // Colors that stay the same are remembered as well, though they add no rule: if 5 stays 5
        // at one pixel and becomes 7 at a later one, the recipe is refused.
        const auto [entry, isNew] = seen.try_emplace(oldColor, Seen{newColor, i});
        if (isNew) {
            if (newColor != oldColor) {
                rules.push_back({oldColor, newColor});
            }
        } else if (entry->second.newColor != newColor) {
            return LearnFault{.kind = LearnFaultKind::TwoNewColors, .color = oldColor, .firstNew = entry->second.newColor,
                              .first = placeOf(entry->second.firstPixel, before.width), .secondNew = newColor,
                              .second = placeOf(i, before.width)};
        }
    }
    return rules;
}

}  // namespace tintora
