#include "literal_census.h"

#include <array>
#include <utility>

namespace tintora::test {

ColorCensus literalColorCensus(const Tile& tile)
{
    // Working lists indexed 0 to 1024, of which only 0 to 1023 are used.
    std::array<ColorValue, 1025> color{};
    std::array<int, 1025> count{};
    std::array<ColorValue, 1025> runColor{};

    // 1. Fill, column by column.
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            color[32 * x + y] = tile.at(x, y);
        }
    }

    // 2. Sort descending by exchanging neighbours, every pass to its end.
    for (int i = 0; i <= 1022; ++i) {
        for (int j = 1022; j >= i; --j) {
            if (color[j] < color[j + 1]) {
                std::swap(color[j], color[j + 1]);
            }
        }
    }

    // 3. Count the runs of equal colors.
    int last = 0;
    count[0] = 1;
    runColor[0] = color[0];
    for (int i = 0; i <= 1022; ++i) {
        if (color[i + 1] == color[i]) {
            count[last] += 1;
        } else {
            last += 1;
            count[last] = 1;
            runColor[last] = color[i + 1];
        }
    }

    // 4. Sort the runs by count, largest first; equal counts are never exchanged.
    for (int i = 0; i <= last - 1; ++i) {
        for (int j = last - 1; j >= i; --j) {
            if (count[j] < count[j + 1]) {
                std::swap(count[j], count[j + 1]);
                std::swap(runColor[j], runColor[j + 1]);
            }
        }
    }

    // 5. Cut to ten.
    ColorCensus census;
    census.otherCount = 0;
    if (last > 9) {
        for (int i = 10; i <= last; ++i) {
            census.otherCount += count[i];
        }
        last = 9;
    }

    // 6. Rows.
    census.shownCount = 0;
    for (int i = 0; i <= 9; ++i) {
        if (i > last) {
            break;
        }
        census.rows.push_back({runColor[i], count[i]});
        census.shownCount += count[i];
    }
    return census;
}

}  // namespace tintora::test
