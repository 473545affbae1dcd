#pragma once
// Small builders of tiles for the engine tests.

#include "engine/tile.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace tintora::test {

struct ColorSpan {
    ColorValue color = 0;
    int pixels = 0;
};

// Fills the slots in order with each span's color; the spans add up to 1,024 pixels.
inline Tile tileOfSpans(std::initializer_list<ColorSpan> spans)
{
    Tile tile;
    int slot = 0;
    for (const ColorSpan& span : spans) {
        for (int i = 0; i < span.pixels; ++i) {
            tile.colors.at(slot++) = span.color;
        }
    }
    return tile;
}

inline Tile tileOfOneColor(ColorValue color)
{
    return tileOfSpans({{color, TilePixels}});
}

// Slot s holds palette[s % palette size].
inline Tile stripedTile(const std::vector<ColorValue>& palette)
{
    Tile tile;
    for (int s = 0; s < TilePixels; ++s) {
        tile.colors[s] = palette[s % palette.size()];
    }
    return tile;
}

enum class CountSpread {
    Even,    // counts differ by at most one: many ties
    Random,  // every spare pixel to a random color: ties among small counts
    Heavy,   // spare pixels to a few colors: ties on the count 1 or other small counts
};

// A tile with exactly `distinct` different colors drawn from [lowest, lowest + range),
// laid out in random slots.
inline Tile randomTile(std::uint32_t seed, int distinct, CountSpread spread, ColorValue lowest = 0,
                       std::int64_t range = 1 << 24)
{
    std::mt19937 rng(seed);
    std::vector<ColorValue> colors;
    std::uniform_int_distribution<std::int64_t> pick(0, range - 1);
    while (static_cast<int>(colors.size()) < distinct) {
        const auto c = static_cast<ColorValue>(lowest + pick(rng));
        if (std::find(colors.begin(), colors.end(), c) == colors.end()) {
            colors.push_back(c);
        }
    }

    std::vector<int> counts(distinct, 1);
    const int spare = TilePixels - distinct;
    std::uniform_int_distribution<int> anyColor(0, distinct - 1);
    std::uniform_int_distribution<int> fewColors(0, std::min(distinct, 3) - 1);
    for (int p = 0; p < spare; ++p) {
        switch (spread) {
        case CountSpread::Even: counts[p % distinct] += 1; break;
        case CountSpread::Random: counts[anyColor(rng)] += 1; break;
        case CountSpread::Heavy: counts[fewColors(rng)] += 1; break;
        }
    }

    Tile tile;
    int slot = 0;
    for (int i = 0; i < distinct; ++i) {
        for (int k = 0; k < counts[i]; ++k) {
            tile.colors[slot++] = colors[i];
        }
    }
    std::shuffle(tile.colors.begin(), tile.colors.end(), rng);
    return tile;
}

}  // namespace tintora::test
