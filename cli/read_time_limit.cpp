/*
 * Counts, for the whole process, the reads given up that have not ended; different threads change
 * the count, hence the atomic. While one runs, the process ends through _Exit, with stdio flushed
 * by hand first because _Exit need not do it.
 */
#include "cli/read_time_limit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tintora {
namespace {

std::atomic<int> g_givenUpRunning{0};

}  // namespace

namespace detail {

void noteReadGivenUp()
{
    ++g_givenUpRunning;
}

void noteGivenUpReadEnded()
{
    --g_givenUpRunning;
}

}  // namespace detail

PictureFault tooSlowFault(const QString& name, std::chrono::milliseconds limit)
{
    const double seconds = std::chrono::duration<double>(limit).count();
    return {PictureFaultKind::TooSlow, name, QString::number(seconds, 'g', 3)};
}

bool givenUpReadsRunning()
{
    return g_givenUpRunning.load() > 0;
}

void endAtOnceIfReadsRun(int status)
{
    if (givenUpReadsRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

}  // namespace tintora
