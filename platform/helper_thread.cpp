/*
 * Starts the work, then narrows the running thread's cores; failing to do so leaves it where the
 * scheduler put it.
 */
#include "platform/helper_thread.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace tintora {

namespace {

void moveOffThisCore(std::thread& thread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    // Removing the only allowed core would leave an empty set.
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        return;
    }
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace

HelperThread::HelperThread(std::function<void()> work)
{
    try {
        // Passes a copy, so the catch block still has the work to run.
        m_thread = std::thread(work);
    } catch (const std::system_error&) {
        work();
        return;
    }
    moveOffThisCore(m_thread);
}

HelperThread::~HelperThread()
{
    join();
}

void HelperThread::join()
{
    // False after an earlier join, or when the constructor ran the work itself.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace tintora
