#pragma once
// Work on a big picture shared among the worker pool's threads by bands of whole rows.

#include <cstdint>
#include <functional>

namespace tintora {

// Calls work(firstRow, endRow) over bands that together cover rows [0, rows): one band on this
// thread for a small picture, otherwise one per thread on up to `threads` threads (0: the
// worker pool's, at most MostThreadsPerPicture). Returns when every band is done.
void forEachRowBand(int rows, std::int64_t pixels, const std::function<void(int firstRow, int endRow)>& work,
                    int threads = 0);

}  // namespace tintora
