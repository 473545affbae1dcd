#pragma once
// The color census: the ten most used colors of a tile and the count of all others.

#include "tile.h"

#include <cstdint>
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

// The same count over pixels given a span at a time (a picture's rows), keeping counts, not pixels.
class EveryColorTally {
public:
    void add(std::span<const ColorValue> pixels);
    // Every color added with its count, ordered as the census rows are.
    std::vector<CensusRow> rows() const;
    std::int64_t pixels() const { return m_pixels; }

private:
    void count(std::span<const ColorValue> pixels);

    std::vector<ColorValue> m_firstPixels;  // kept only until there are enough for the table
    std::vector<std::uint32_t> m_counts;    // one per 24-bit color, once there are
    std::vector<ColorValue> m_strays;       // values past 24 bits, which no picture holds
    std::int64_t m_pixels = 0;
};

}  // namespace tintora
