/*
 * Packs and splits colors by plain arithmetic with red lowest: 197121 splits into red 1, green 2
 * and blue 3.
 */
#include "engine/color.h"

#include <algorithm>

namespace tintora {

ColorComponents splitColor(ColorValue v)
{
    const int blue = v / 65536;
    const int rest = v % 65536;
    return {rest % 256, rest / 256, blue};
}

ColorValue makeColor(int red, int green, int blue)
{
    const auto component = [](int c) { return std::clamp(c, 0, 255); };
    return component(red) + 256 * component(green) + 65536 * component(blue);
}

}  // namespace tintora
