/*
 * Holds picture reads to a time limit: a watching thread marks a read as given up, and the reading
 * thread finds out by asking. A ReadWatch goes from Idle to Reading in startRead(), then back
 * through endRead(), or to GivenUp and back through leave(). A thread-local pointer leads decoders
 * to their watch, and a process-wide count tells endProcess() whether given-up work still runs.
 */
#include "pictures/timed_read.h"

#include "engine/worker_pool.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tintora {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<std::chrono::milliseconds::rep> g_limit{0};
std::atomic<int> g_givenUpRunning{0};
thread_local const ReadWatch* t_current = nullptr;

}  // namespace

std::chrono::milliseconds pictureReadTimeLimit()
{
    const std::chrono::milliseconds set{g_limit.load()};
    // Zero or less means that no other limit is set.
    return set.count() > 0 ? set : PictureReadTimeLimit;
}

void setPictureReadTimeLimit(std::chrono::milliseconds limit)
{
    g_limit = limit.count();
}

PictureFault tooSlowFault(const QString& name)
{
    const double seconds = std::chrono::duration<double>(pictureReadTimeLimit()).count();
    return {PictureFaultKind::TooSlow, name, QString::number(seconds, 'g', 3)};
}

void ReadWatch::startRead(int file)
{
    {
        const std::lock_guard lock(m_mutex);
        m_file = file;
        m_start = Clock::now();
        m_phase = Phase::Reading;
    }
    t_current = this;
}

bool ReadWatch::endRead()
{
    // Cleared even after a give-up, so readGivenUp() is false on this thread from here on, while
    // givenUp() stays true until leave().
    t_current = nullptr;
    const std::lock_guard lock(m_mutex);
    if (m_phase != Phase::Reading) {
        return false;
    }
    m_phase = Phase::Idle;
    return true;
}

void ReadWatch::leave()
{
    const std::lock_guard lock(m_mutex);
    if (m_phase == Phase::GivenUp) {
        m_phase = Phase::Idle;
        --g_givenUpRunning;
    }
}

int ReadWatch::giveUpWhen(bool (*due)(Clock::time_point start))
{
    // The test and the phase change share one lock, so either endRead() or the watcher wins, not
    // both.
    const std::lock_guard lock(m_mutex);
    if (m_phase != Phase::Reading || !due(m_start)) {
        return -1;
    }
    m_phase = Phase::GivenUp;
    ++g_givenUpRunning;
    return m_file;
}

int ReadWatch::giveUpIfOverdue()
{
    return giveUpWhen([](Clock::time_point start) { return Clock::now() - start >= pictureReadTimeLimit(); });
}

int ReadWatch::giveUp()
{
    return giveUpWhen([](Clock::time_point) { return true; });
}

bool ReadWatch::givenUp() const
{
    const std::lock_guard lock(m_mutex);
    return m_phase == Phase::GivenUp;
}

Clock::time_point ReadWatch::readStart() const
{
    const std::lock_guard lock(m_mutex);
    return m_start;
}

void ReadWatch::progressed() const
{
    const std::lock_guard lock(m_mutex);
    // Progress that comes after a give-up does not revive the read.
    if (m_phase == Phase::Reading) {
        m_start = Clock::now();
    }
}

const ReadWatch* ReadWatch::current()
{
    return t_current;
}

bool readGivenUp()
{
    return t_current != nullptr && t_current->givenUp();
}

bool givenUpReadsRunning()
{
    return g_givenUpRunning.load() > 0;
}

int endProcess(int status)
{
    if (givenUpReadsRunning()) {
        // _Exit skips destructors and need not flush open streams, so buffered output is written
        // out first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

namespace detail {

void runOnWorkerPool(std::function<void()> task)
{
    // Without threads the task has finished by the time this returns.
    if (workerPool().threads() == 0) {
        task();
        return;
    }
    workerPool().post(std::move(task));
}

}  // namespace detail

}  // namespace tintora
