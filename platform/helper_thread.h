#pragma once
// A short job for start-up, run on a thread of its own while the main thread goes on.

#include <functional>
#include <thread>

namespace tintora {

// Runs the work on a new thread placed off the caller's core: left to the scheduler, a new
// thread starts on its parent's core, where it first waits for the parent's time slice and
// then shares it. With no thread to be had, the work runs at once on the caller's.
class HelperThread {
public:
    explicit HelperThread(std::function<void()> work);
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Waits until the work is done; later calls return at once.
    void join();

private:
    std::thread m_thread;
};

}  // namespace tintora
