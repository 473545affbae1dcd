#pragma once
// The color census: the ten most used colors of a tile and the count of all others.

#include "tile.h"

#include <span>
#include <vector>

namespace tintora {

inline constexpr int CensusRowsShown = 10;

struct CensusRow {
    ColorValue color = 0;
    int pixelCount = 0;
    friend bool operator==(const CensusRow&, const CensusRow&) = default;
};

struct ColorCensus {
    std::vector<CensusRow> rows;  // 1 to 10 rows, most used first; equal counts larger color first
    int otherCount = 0;           // pixels of the colors that got no row
    int shownCount = 0;           // pixels of the rows
    friend bool operator==(const ColorCensus&, const ColorCensus&) = default;
};

ColorCensus takeColorCensus(const Tile& tile);

// Every color of the pixels with its count, ordered as the census rows are.
std::vector<CensusRow> countEveryColor(std::span<const ColorValue> pixels);

}  // namespace tintora
