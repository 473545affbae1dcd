/*
 * Checks how rows are split among threads. Each case runs forEachRowBand with a callback that
 * marks its rows and notes its thread, then looks at the marks and the number of calls.
 */
#include "engine/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tintora {
namespace {

struct BandCase {
    int rows;
    std::int64_t pixels;
    int threads;
    int expectedBands;
};

TEST(ForEachRowBand, CoversEveryRowOnceInAsManyBandsAsTheSizeIsWorth)
{
    const BandCase cases[] = {
        {32, 32 * 32, 8, 1},                // a tile: this thread alone
        {4096, 4096LL * 4096, 8, 8},        // a sheet: every thread
        {4096, 4096LL * 4096, 3, 3},
        {1029, 1531LL * 1029, 7, 1},        // just over a million pixels: still one band
        {5, std::int64_t{1} << 40, 8, 5},   // never more bands than rows
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.pixels << " pixels, " << c.threads << " threads");
        // Atomic, because bands may run at the same time and an overlap would have two threads
        // raise the same counter.
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.rows));
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        forEachRowBand(c.rows, c.pixels, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                ++visits[static_cast<std::size_t>(y)];
            }
            // One entry is added for each call, so the size is the number of bands even if one
            // thread runs several.
            const std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }, c.threads);
        // A row left out shows 0 and a row in two bands 2. Reading here relies on forEachRowBand
        // returning only after its last band.
        for (const std::atomic<int>& v : visits) {
            ASSERT_EQ(v.load(), 1);
        }
        EXPECT_EQ(static_cast<int>(threads.size()), c.expectedBands);
    }
}

}  // namespace
}  // namespace tintora
