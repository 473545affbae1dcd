#include "cli/file_workers.h"

#include "cli/read_time_limit.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tintora {
namespace {

std::int64_t steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::chrono::milliseconds Tick{100};

}  // namespace

void ReadWatch::startRead(int id)
{
    m_file = id;
    m_readStart = steadyNow();
    m_phase = Reading;
}

bool ReadWatch::endRead()
{
    int expected = Reading;
    if (m_phase.compare_exchange_strong(expected, Idle)) {
        return true;
    }
    detail::noteGivenUpReadEnded();
    return false;
}

int ReadWatch::giveUpIfOlderThan(std::chrono::milliseconds limit)
{
    if (m_phase != Reading ||
        steadyNow() - m_readStart < std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count()) {
        return -1;
    }
    const int file = m_file;
    int expected = Reading;
    if (!m_phase.compare_exchange_strong(expected, GivenUp)) {
        return -1;
    }
    detail::noteReadGivenUp();
    return file;
}

void runFileWork(const FileWork& work)
{
    // Shared with the threads, so that one given up may outlive this call without harm.
    struct Progress {
        std::atomic<int> next{0};
        std::mutex mutex;
        std::condition_variable changed;
        int done = 0;  // guarded by mutex

        void finishedOne()
        {
            const std::lock_guard lock(mutex);
            ++done;
            changed.notify_one();
        }
    };
    const auto progress = std::make_shared<Progress>();
    std::vector<std::shared_ptr<ReadWatch>> watches;
    std::vector<std::thread> threads;
    const auto startWorker = [&] {
        auto watch = watches.emplace_back(std::make_shared<ReadWatch>());
        // Copies of the work's functions: a thread given up may still be inside one after
        // this call has returned and `work` is gone.
        threads.emplace_back([files = work.files, process = work.process, stop = work.stop, progress, watch] {
            for (int id = progress->next++; id < files && !stop(); id = progress->next++) {
                if (!process(id, *watch)) {
                    return;
                }
                progress->finishedOne();
            }
        });
    };
    for (int j = 0; j < work.jobs; ++j) {
        startWorker();
    }
    for (;;) {
        std::unique_lock lock(progress->mutex);
        if (progress->changed.wait_for(lock, Tick, [&] { return progress->done == work.files || work.stop(); })) {
            break;
        }
        const int doneNow = progress->done;
        lock.unlock();
        work.tick(doneNow);
        for (std::size_t w = 0; w < watches.size(); ++w) {
            const int file = watches[w]->giveUpIfOlderThan(work.readLimit);
            if (file < 0) {
                continue;
            }
            threads[w].detach();
            work.givenUp(file);
            progress->finishedOne();
            startWorker();
        }
    }
    for (std::thread& t : threads) {
        if (t.joinable()) {
            t.join();
        }
    }
}

}  // namespace tintora
