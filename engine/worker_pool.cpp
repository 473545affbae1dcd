#include "engine/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>

namespace tintora {
namespace {

int& wantedThreads()
{
    static int threads = 0;
    return threads;
}

// One thread per core, and at least two: a long task (a sheet's rows coming in) then never
// holds up a picture read behind it.
int defaultThreads()
{
    return static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

// What a forEach shares with the pool threads that help it. Shared, because a helper may only
// start once the call has returned, and then finds nothing left to take.
struct Sweep {
    std::atomic<int> next{0};
    int count = 0;
    const std::function<void(int)>* work = nullptr;  // called only for an index taken below count
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;  // guarded by mutex

    // Takes indices until none is left; true when this call did the last one.
    void takeAll()
    {
        int mine = 0;
        for (int i = next++; i < count; i = next++) {
            (*work)(i);
            ++mine;
        }
        if (mine > 0) {
            const std::lock_guard lock(mutex);
            done += mine;
            if (done == count) {
                finished.notify_all();
            }
        }
    }
};

}  // namespace

WorkerPool::WorkerPool(int threads, const ThreadStart& start)
{
    m_threads.reserve(static_cast<std::size_t>(std::max(threads, 0)));
    for (int t = 0; t < threads; ++t) {
        try {
            auto body = [this] { serve(); };
            m_threads.push_back(start ? start(body) : std::thread(body));
        } catch (const std::system_error& e) {
            m_shortfall = e.code().message();
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_queued.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void WorkerPool::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_queued.notify_one();
}

void WorkerPool::forEach(int count, const std::function<void(int)>& work)
{
    if (count <= 0) {
        return;
    }
    auto sweep = std::make_shared<Sweep>();
    sweep->count = count;
    sweep->work = &work;
    for (int h = 1; h < std::min(count, threads() + 1); ++h) {
        post([sweep] { sweep->takeAll(); });
    }
    sweep->takeAll();
    std::unique_lock lock(sweep->mutex);
    sweep->finished.wait(lock, [&] { return sweep->done == count; });
}

void WorkerPool::serve()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return m_ending || !m_tasks.empty(); });
            if (m_tasks.empty()) {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

WorkerPool& workerPool()
{
    // Never destroyed: a read given up may still hold one of its threads when the process ends.
    static WorkerPool* const pool = new WorkerPool(wantedThreads() > 0 ? wantedThreads() : defaultThreads());
    return *pool;
}

void setWorkerThreads(int threads)
{
    wantedThreads() = threads;
}

}  // namespace tintora
