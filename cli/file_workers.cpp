#include "cli/file_workers.h"

#include "engine/worker_pool.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tintora {
namespace {

constexpr std::chrono::milliseconds Tick{100};

// Shared with the workers, so that one inside a read given up may outlive runFileWork.
struct Progress {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;     // guarded by mutex
    int running = 0;  // workers not yet ended; guarded by mutex

    int files = 0;

    // Only the last file wakes the waiting thread, which looks in by itself every tick: a
    // wake-up for each of a thousand tiles would cost more than the tiles.
    void finishedOne()
    {
        const std::lock_guard lock(mutex);
        if (++done == files) {
            changed.notify_all();
        }
    }

    void workerEnded()
    {
        const std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    }
};

}  // namespace

void runFileWork(const FileWork& work)
{
    const auto progress = std::make_shared<Progress>();
    const int jobs = std::clamp(std::min(work.jobs, workerPool().threads()), 1, std::max(work.files, 1));
    std::vector<std::shared_ptr<ReadWatch>> watches;
    progress->running = jobs;
    progress->files = work.files;
    for (int j = 0; j < jobs; ++j) {
        auto watch = watches.emplace_back(std::make_shared<ReadWatch>());
        // Copies of the work's functions: a worker given up may still be inside one after this
        // call has returned and `work` is gone.
        workerPool().post([files = work.files, process = work.process, stop = work.stop, progress, watch] {
            for (int id = progress->next++; id < files && !stop(); id = progress->next++) {
                if (process(id, *watch)) {
                    progress->finishedOne();
                } else {
                    watch->leave();
                }
            }
            progress->workerEnded();
        });
    }
    const auto stuckInGivenUpReads = [&] {
        return static_cast<int>(std::count_if(watches.begin(), watches.end(),
                                              [](const auto& watch) { return watch->givenUp(); }));
    };
    const auto over = [&] { return progress->done == work.files || work.stop(); };
    std::unique_lock lock(progress->mutex);
    while (!progress->changed.wait_for(lock, Tick, [&] { return over() && progress->running <= stuckInGivenUpReads(); })) {
        if (over()) {
            continue;  // the last workers are finishing their files
        }
        const int doneNow = progress->done;
        lock.unlock();
        work.tick(doneNow);
        for (const std::shared_ptr<ReadWatch>& watch : watches) {
            if (const int file = watch->giveUpIfOverdue(); file >= 0) {
                work.givenUp(file);
                progress->finishedOne();
            }
        }
        lock.lock();
    }
}

}  // namespace tintora
