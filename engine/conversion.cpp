#include "engine/conversion.h"

namespace tintora {

Tile convertTile(const Tile& source, std::span<const ConversionRule> rules)
{
    // Rule by rule over the whole tile gives the same writes as pixel by pixel, since
    // every test reads the source. Selecting by mask, with no branch and no store left
    // out, lets the inner loop vectorise.
    Tile result = source;
    for (const ConversionRule& rule : rules) {
        for (int s = 0; s < TilePixels; ++s) {
            const ColorValue match = -static_cast<ColorValue>(source.colors[s] == rule.oldColor);
            result.colors[s] = (result.colors[s] & ~match) | (rule.newColor & match);
        }
    }
    return result;
}

}  // namespace tintora
