#pragma once
// The rows' 14x14 color swatches.

#include "engine/color.h"
#include "platform/picture_surface.h"

namespace tintora {

inline constexpr int SwatchSize = 14;

// Paints the whole drawing area of every swatch, each pixel to the swatches in order;
// nothing is cleared first.
template <typename... Swatches>
void paintSwatches(ColorValue color, Swatches&... swatches)
{
    for (int x = 0; x < SwatchSize; ++x) {
        for (int y = 0; y < SwatchSize; ++y) {
            (swatches.setPixel(x, y, color), ...);
        }
    }
}

}  // namespace tintora
