/*
 * Splits a picture's rows into bands by pixel count and thread limit, and runs them through the
 * worker pool.
 */
#include "engine/row_bands.h"

#include "engine/worker_pool.h"

#include <algorithm>

namespace tintora {
namespace {

// Below this many pixels per band a thread costs more than it saves.
constexpr std::int64_t PixelsWorthAThread = std::int64_t{1} << 20;

}  // namespace

void forEachRowBand(int rows, std::int64_t pixels, const std::function<void(int firstRow, int endRow)>& work,
                    int threads)
{
    if (threads <= 0) {
        // The extra one is the calling thread, which forEach also puts to work.
        threads = std::min(MostThreadsPerPicture, workerPool().threads() + 1);
    }
    const int bands = static_cast<int>(std::clamp<std::int64_t>(pixels / PixelsWorthAThread, 1, std::min(threads, rows)));
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    workerPool().forEach(bands, [&](int b) {
        // The 64-bit product cannot overflow, and each band ends where the next starts: 10 rows in
        // 3 bands give 0-3, 3-6 and 6-10.
        work(static_cast<int>(std::int64_t{rows} * b / bands), static_cast<int>(std::int64_t{rows} * (b + 1) / bands));
    });
}

}  // namespace tintora
