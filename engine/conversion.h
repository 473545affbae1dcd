#pragma once
// Recoloring pixels by exact old-to-new color rules.

#include "tile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tintora {

struct ConversionRule {
    ColorValue oldColor = 0;
    ColorValue newColor = 0;
    friend bool operator==(const ConversionRule&, const ConversionRule&) = default;
};

// Recolors the pixels in place and returns how many changed. Every rule is tested against
// a pixel's color as it was before the conversion, so swaps work and chains never cascade;
// of several rules with the same old color the last one wins.
std::int64_t convertColors(std::span<ColorValue> pixels, std::span<const ConversionRule> rules);

// How many pixels each rule would change: a rule outdone by a later one with the same old
// color, or one that keeps its color, changes none.
std::vector<std::int64_t> countRuleChanges(std::span<const ColorValue> pixels, std::span<const ConversionRule> rules);

// The tile's pixels converted as convertColors does.
Tile convertTile(const Tile& source, std::span<const ConversionRule> rules);

}  // namespace tintora
