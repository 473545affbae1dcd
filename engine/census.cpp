#include "engine/census.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tintora {
namespace {

// Flipping the sign bit makes unsigned order equal to the signed order of ColorValues.
constexpr std::uint32_t SignFlip = 0x80000000u;

std::uint32_t orderKey(ColorValue color)
{
    return static_cast<std::uint32_t>(color) ^ SignFlip;
}

ColorValue colorOfKey(std::uint32_t key)
{
    return static_cast<ColorValue>(key ^ SignFlip);
}

// One entry per distinct color: its pixel count above its order key, so that comparing
// entries compares (count, color) as the rows are ordered. That is a total order over
// distinct colors, so the rows need no stable sort.
using RunEntry = std::uint64_t;

RunEntry runEntry(int count, std::uint32_t key)
{
    return (static_cast<std::uint64_t>(count) << 32) | key;
}

struct Runs {
    std::array<RunEntry, TilePixels> entries;
    int size = 0;
};

// Counting in a small hash table is quickest while a tile has few colors; it gives up
// (returns false) once the tile turns out to have more than FewColors.
constexpr int FewColors = 64;

bool countFewColors(const Tile& tile, Runs& runs)
{
    constexpr int TableBits = 7;
    constexpr std::uint32_t TableMask = (1u << TableBits) - 1;
    std::array<std::uint32_t, 1u << TableBits> keys;
    std::array<int, 1u << TableBits> counts{};
    std::array<std::uint8_t, FewColors> used;
    int distinct = 0;
    for (ColorValue color : tile.colors) {
        const std::uint32_t key = orderKey(color);
        std::uint32_t h = (key * 0x9E3779B1u) >> (32 - TableBits);
        while (counts[h] != 0 && keys[h] != key) {
            h = (h + 1) & TableMask;
        }
        if (counts[h] == 0) {
            if (distinct == FewColors) {
                return false;
            }
            keys[h] = key;
            used[distinct++] = static_cast<std::uint8_t>(h);
        }
        ++counts[h];
    }
    for (int i = 0; i < distinct; ++i) {
        runs.entries[i] = runEntry(counts[used[i]], keys[used[i]]);
    }
    runs.size = distinct;
    return true;
}

using Keys = std::array<std::uint32_t, TilePixels>;

// One counting pass of an LSD radix sort on byte `b`, ascending and stable.
void sortByByte(const Keys& from, Keys& to, int b)
{
    const int shift = 8 * b;
    std::array<int, 256> counts{};
    for (std::uint32_t key : from) {
        ++counts[(key >> shift) & 0xFF];
    }
    int offset = 0;
    for (int& c : counts) {
        offset += std::exchange(c, offset);
    }
    for (std::uint32_t key : from) {
        to[counts[(key >> shift) & 0xFF]++] = key;
    }
}

// Bytes that are the same in every pixel need no pass: for real colors the top byte
// never varies.
Keys sortedKeys(const Tile& tile)
{
    Keys keys;
    std::uint32_t anyBits = 0;
    std::uint32_t allBits = ~0u;
    for (int s = 0; s < TilePixels; ++s) {
        keys[s] = orderKey(tile.colors[s]);
        anyBits |= keys[s];
        allBits &= keys[s];
    }
    const std::uint32_t varyingBits = anyBits ^ allBits;
    Keys scratch;
    for (int b = 0; b < 4; ++b) {
        if (((varyingBits >> (8 * b)) & 0xFF) != 0) {
            sortByByte(keys, scratch, b);
            keys = scratch;
        }
    }
    return keys;
}

// Runs in descending color order, so that when counts tie (the usual case with many
// colors) later runs fall out at the top-ten heap's top without being inserted.
void countBySorting(const Tile& tile, Runs& runs)
{
    const Keys keys = sortedKeys(tile);
    runs.size = 0;
    for (int end = TilePixels; end > 0;) {
        int start = end - 1;
        while (start > 0 && keys[start - 1] == keys[end - 1]) {
            --start;
        }
        runs.entries[runs.size++] = runEntry(end - start, keys[start]);
        end = start;
    }
}

// One count per 24-bit color: past a million pixels, zeroing and scanning it is far quicker
// than sorting the pixels or hashing them. Fewer pixels are sorted.
constexpr std::size_t TrueColors = std::size_t{1} << 24;
constexpr std::size_t PixelsWorthATable = std::size_t{1} << 20;

// Each color with its count, larger colors first: sorted, then counted run by run.
std::vector<CensusRow> countInOrder(std::span<const ColorValue> pixels)
{
    std::vector<ColorValue> sorted(pixels.begin(), pixels.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::vector<CensusRow> rows;
    for (auto run = sorted.begin(); run != sorted.end();) {
        const auto end = std::upper_bound(run, sorted.end(), *run, std::greater<>());
        rows.push_back({*run, static_cast<int>(end - run)});
        run = end;
    }
    return rows;
}

// Rows of larger colors first become most used first, equal counts keeping that order. Counts
// rarely exceed the number of colors, and then one counting pass does it.
std::vector<CensusRow> mostUsedFirst(const std::vector<CensusRow>& rows)
{
    int most = 0;
    for (const CensusRow& row : rows) {
        most = std::max(most, row.pixelCount);
    }
    std::vector<CensusRow> ordered(rows);
    if (static_cast<std::size_t>(most) > 4 * rows.size()) {
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const CensusRow& a, const CensusRow& b) { return a.pixelCount > b.pixelCount; });
        return ordered;
    }
    // starts[c]: where the rows of count c begin, counting from the largest count down.
    std::vector<std::size_t> starts(static_cast<std::size_t>(most) + 2, 0);
    for (const CensusRow& row : rows) {
        ++starts[static_cast<std::size_t>(most - row.pixelCount) + 1];
    }
    for (std::size_t c = 1; c < starts.size(); ++c) {
        starts[c] += starts[c - 1];
    }
    for (const CensusRow& row : rows) {
        ordered[starts[static_cast<std::size_t>(most - row.pixelCount)]++] = row;
    }
    return ordered;
}

}  // namespace

ColorCensus takeColorCensus(const Tile& tile)
{
    Runs runs;
    if (!countFewColors(tile, runs)) {
        countBySorting(tile, runs);
    }

    std::array<RunEntry, CensusRowsShown> top;
    const auto topEnd = std::partial_sort_copy(runs.entries.begin(), runs.entries.begin() + runs.size, top.begin(),
                                               top.end(), std::greater<>());

    ColorCensus census;
    census.rows.reserve(CensusRowsShown);
    for (auto it = top.begin(); it != topEnd; ++it) {
        const CensusRow row{colorOfKey(static_cast<std::uint32_t>(*it)), static_cast<int>(*it >> 32)};
        census.rows.push_back(row);
        census.shownCount += row.pixelCount;
    }
    census.otherCount = TilePixels - census.shownCount;
    return census;
}

std::vector<CensusRow> countEveryColor(std::span<const ColorValue> pixels)
{
    EveryColorTally tally;
    tally.add(pixels);
    return tally.rows();
}

void EveryColorTally::add(std::span<const ColorValue> pixels)
{
    m_pixels += static_cast<std::int64_t>(pixels.size());
    if (m_counts.empty()) {
        if (m_firstPixels.size() + pixels.size() < PixelsWorthATable) {
            m_firstPixels.insert(m_firstPixels.end(), pixels.begin(), pixels.end());
            return;
        }
        m_counts.assign(TrueColors, 0);
        count(m_firstPixels);
        m_firstPixels = {};
    }
    count(pixels);
}

void EveryColorTally::count(std::span<const ColorValue> pixels)
{
    for (ColorValue color : pixels) {
        if (static_cast<std::uint32_t>(color) < TrueColors) {
            ++m_counts[static_cast<std::uint32_t>(color)];
        } else {
            m_strays.push_back(color);
        }
    }
}

std::vector<CensusRow> EveryColorTally::rows() const
{
    if (m_counts.empty()) {
        return mostUsedFirst(countInOrder(m_firstPixels));
    }
    // Larger colors first: strays above 24 bits, the table's colors, then negative strays.
    const std::vector<CensusRow> strays = countInOrder(m_strays);
    const auto negative = std::find_if(strays.begin(), strays.end(), [](const CensusRow& row) { return row.color < 0; });
    std::vector<CensusRow> rows(strays.begin(), negative);
    for (std::size_t color = TrueColors; color-- > 0;) {
        if (m_counts[color] != 0) {
            rows.push_back({static_cast<ColorValue>(color), static_cast<int>(m_counts[color])});
        }
    }
    rows.insert(rows.end(), negative, strays.end());
    return mostUsedFirst(rows);
}

}  // namespace tintora
