#pragma once
// The process's worker threads: started once, shared by every piece of work that runs in parallel.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tintora {

// One picture is never shared among more threads than this: past it, memory bandwidth, not
// cores, sets the pace.
inline constexpr int MostThreadsPerPicture = 8;

class WorkerPool {
public:
    // Starts a thread; throws std::system_error when the system has none to give.
    using ThreadStart = std::function<std::thread(std::function<void()> body)>;

    // Starts up to `threads` threads. When the system refuses one, the pool keeps those it has:
    // fewer workers, never an abort.
    explicit WorkerPool(int threads, const ThreadStart& start = {});
    ~WorkerPool();  // waits for the tasks queued and running

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // How many threads started, and the system's reason when fewer than asked.
    int threads() const { return static_cast<int>(m_threads.size()); }
    const std::string& shortfall() const { return m_shortfall; }

    // Queues a task for the next free thread.
    void post(std::function<void()> task);

    // Calls work(i) once for every i in [0, count), on this thread and on pool threads that are
    // free meanwhile, and returns when all are done. This thread takes whatever no pool thread
    // has taken, so the call ends even when every pool thread is busy, or the pool has none.
    void forEach(int count, const std::function<void(int)>& work);

private:
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::function<void()>> m_tasks;  // guarded by m_mutex
    bool m_ending = false;                      // guarded by m_mutex
    std::vector<std::thread> m_threads;
    std::string m_shortfall;
};

// The process's pool, started on first use with the threads set below, or one per core (two at
// least).
WorkerPool& workerPool();

// Sets how many threads the process's pool starts; only before its first use (the --jobs of a
// command line). Zero or less: one per core.
void setWorkerThreads(int threads);

}  // namespace tintora
