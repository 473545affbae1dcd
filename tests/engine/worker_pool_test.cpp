// The one worker pool: every index of a forEach done once, even with every thread busy or none
// at all, and a system that refuses threads giving fewer workers, never an abort.

#include "engine/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <system_error>
#include <vector>

namespace tintora {
namespace {

// Counts visits per index in atomics, since the callback may run on several threads at once. A
// skipped index leaves 0 and a repeated one gives 2, so either fails. The counts are read as soon
// as forEach returns, so the check also needs forEach to wait for its last index.
void expectEachOnce(WorkerPool& pool, int count)
{
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
    pool.forEach(count, [&](int i) { ++visits[static_cast<std::size_t>(i)]; });
    for (const std::atomic<int>& v : visits) {
        ASSERT_EQ(v.load(), 1);
    }
}

TEST(WorkerPool, ForEachDoesEveryIndexOnceWithAnyNumberOfThreads)
{
    for (const int threads : {0, 1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (const int count : {0, 1, 7, 1000}) {
            expectEachOnce(pool, count);
        }
    }
}

TEST(WorkerPool, ForEachEndsWhileEveryThreadIsBusy)
{
    WorkerPool pool(2);
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    for (int t = 0; t < pool.threads(); ++t) {
        pool.post([&] {
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
        });
    }
    // Both workers are held by the tasks above until open is set, which happens only after this
    // call. The calling thread must therefore do all 50 indexes itself; a forEach that waited for
    // a worker would hang here.
    expectEachOnce(pool, 50);
    {
        const std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
}

TEST(WorkerPool, ASystemThatRefusesThreadsGivesFewerWorkers)
{
    int started = 0;
    const WorkerPool::ThreadStart refusingAfterTwo = [&](std::function<void()> body) {
        // Two starts succeed and the third throws, as std::thread does when the system has no more
        // to give. Of 100 threads asked for, 2 remain.
        if (started == 2) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        ++started;
        return std::thread(std::move(body));
    };
    WorkerPool pool(100, refusingAfterTwo);
    EXPECT_EQ(pool.threads(), 2);
    EXPECT_FALSE(pool.shortfall().empty());
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i) {
        pool.post([&] { ++ran; });
    }
    expectEachOnce(pool, 100);
    // Nothing else waits for posted tasks, and each holds a reference to ran, so the test stays
    // here until all 20 have counted.
    while (ran < 20) {
        std::this_thread::yield();
    }
}

}  // namespace
}  // namespace tintora
