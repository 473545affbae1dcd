/*
 * Turns three signals into one process-wide flag that the handler sets and nothing here clears, so
 * once interrupted() is true it stays true.
 */
#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace tintora {
namespace {

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void noteInterrupt(int)
{
    g_interrupted.store(true);
}

}  // namespace

void catchInterrupts()
{
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(s, noteInterrupt);
    }
}

bool interrupted()
{
    return g_interrupted.load();
}

}  // namespace tintora
