/*
 * Runs the conversion rules over a copy of a palette, then puts the transparent entries back from
 * the untouched input.
 */
#include "pictures/file_patch.h"

namespace tintora {

std::vector<ColorValue> recoloredEntries(std::span<const ColorValue> colors, const std::vector<bool>& transparent,
                                         std::span<const ConversionRule> rules)
{
    std::vector<ColorValue> recolored(colors.begin(), colors.end());
    convertColors(recolored, rules);
    // Entries beyond the end of a shorter transparent list count as visible and keep their new
    // color.
    for (std::size_t i = 0; i < recolored.size() && i < transparent.size(); ++i) {
        if (transparent[i]) {
            recolored[i] = colors[i];
        }
    }
    return recolored;
}

}  // namespace tintora
