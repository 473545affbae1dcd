/*
 * Converts linear-light channel values to 8-bit sRGB through a table with one entry for each step
 * from 0 to 1.0.
 */
#include "bmp/bmp_fixed_point.h"

#include <array>
#include <cmath>

namespace tintora::bmp {

namespace {

constexpr int one = 8192;

double linearToSrgb(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

const std::array<std::uint8_t, one + 1>& srgbTable()
{
    // Built once, on the first call; entry 4096 is linear 0.5 and holds 188.
    static const auto table = [] {
        std::array<std::uint8_t, one + 1> values{};
        for (int i = 0; i <= one; ++i) {
            values[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(linearToSrgb(double(i) / one) * 255.0));
        }
        return values;
    }();
    return table;
}

}  // namespace

int fixedPointToSrgb(std::uint16_t raw)
{
    // The bits are signed: 0xffff is -1 and clamps to 0.
    const int value = static_cast<std::int16_t>(raw);
    if (value <= 0) {
        return 0;
    }
    if (value >= one) {
        return 255;
    }
    return srgbTable()[static_cast<std::size_t>(value)];
}

}  // namespace tintora::bmp
