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
    // The files are the work: a reader of its messages that went away (`| head`) must neither
    // stop it halfway nor leave its temporary files behind.
    std::signal(SIGPIPE, SIG_IGN);
}

bool interrupted()
{
    return g_interrupted.load();
}

}  // namespace tintora
