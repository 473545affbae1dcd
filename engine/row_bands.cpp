#include "engine/row_bands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tintora {
namespace {

// Below this many pixels per band a thread costs more than it saves.
constexpr std::int64_t PixelsWorthAThread = std::int64_t{1} << 20;
constexpr int MostThreads = 8;

}  // namespace

void forEachRowBand(int rows, std::int64_t pixels, const std::function<void(int firstRow, int endRow)>& work,
                    int threads)
{
    if (threads <= 0) {
        threads = std::min(MostThreads, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    }
    const int bands = static_cast<int>(std::clamp<std::int64_t>(pixels / PixelsWorthAThread, 1, std::min(threads, rows)));
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> running;
    for (int b = 1; b < bands; ++b) {
        running.emplace_back(work, static_cast<int>(std::int64_t{rows} * b / bands),
                             static_cast<int>(std::int64_t{rows} * (b + 1) / bands));
    }
    work(0, static_cast<int>(rows / bands));
    for (std::thread& t : running) {
        t.join();
    }
}

}  // namespace tintora
