#pragma once
// Recoloring a tile by exact old-to-new color rules.

#include "tile.h"

#include <span>

namespace tintora {

struct ConversionRule {
    ColorValue oldColor = 0;
    ColorValue newColor = 0;
};

// Every rule is tested against the source pixel, so swaps work and chains never cascade;
// of several rules with the same old color the last one wins.
Tile convertTile(const Tile& source, std::span<const ConversionRule> rules);

}  // namespace tintora
