#pragma once
// Channels of 64-bit BMP pixels: linear light, signed fixed point with 13 fraction bits.

#include <cstdint>

namespace tintora::bmp {

// The 8-bit sRGB value of one such channel, clamped to 0..1 first.
int fixedPointToSrgb(std::uint16_t raw);

}  // namespace tintora::bmp
