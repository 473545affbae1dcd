#include "pictures/mapped_range_guard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace tintora {

namespace {

// Loads run one or two at a time; a load that finds every slot taken reads instead of mapping.
constexpr int Slots = 16;

struct Slot {
    std::atomic<std::uintptr_t> begin{0};  // 0 when free
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};

std::array<Slot, Slots> slots;
// Asked once: the handler calls only what is safe in a signal handler.
std::uintptr_t pageSize = 0;
struct sigaction previousAction {};

void passOn(int signal, siginfo_t* info, void* context)
{
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    // Default: die of the signal as if no handler had been there.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Only a read of a guarded range is mended, by a zero page over the lost one; the faulting read
// then runs again. Everything else goes on as without this handler.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < slot.end.load(std::memory_order_acquire)) {
            void* lost = reinterpret_cast<void*>(address & ~(pageSize - 1));
            if (::mmap(lost, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                slot.cut.store(true, std::memory_order_release);
                return;
            }
        }
    }
    passOn(signal, info, context);
}

void installHandler()
{
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousAction);
}

}  // namespace

std::optional<int> guardMappedRange(const void* begin, std::size_t size)
{
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    static std::mutex taking;
    const std::lock_guard lock(taking);
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    for (int i = 0; i < Slots; ++i) {
        Slot& slot = slots[static_cast<std::size_t>(i)];
        if (slot.begin.load(std::memory_order_acquire) == 0) {
            slot.cut.store(false);
            // The end first, so the handler never sees a begin without its end.
            slot.end.store(first + size, std::memory_order_release);
            slot.begin.store(first, std::memory_order_release);
            return i;
        }
    }
    return std::nullopt;
}

bool guardedRangeWasCut(int guard)
{
    return slots[static_cast<std::size_t>(guard)].cut.load(std::memory_order_acquire);
}

void releaseMappedRange(int guard)
{
    slots[static_cast<std::size_t>(guard)].begin.store(0, std::memory_order_release);
}

}  // namespace tintora
