#pragma once
// Packed 24-bit colors and their components.

#include <cstdint>

namespace tintora {

// red + 256 * green + 65536 * blue; bits 24-31 are zero.
using ColorValue = std::int32_t;

// The canvases' background at every load: red, green and blue 191.
inline constexpr ColorValue GreyBackground = 12566463;

struct ColorComponents {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const ColorComponents&, const ColorComponents&) = default;
};

// Splits a color into its components, each 0-255 for every ColorValue.
ColorComponents splitColor(ColorValue v);

// Packs three components; each is clamped into 0-255 first, so typed 999 gives 255 and -99 gives 0.
ColorValue makeColor(int red, int green, int blue);

}  // namespace tintora
