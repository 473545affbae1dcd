#pragma once
// Reading a picture within a time limit, as the window does, so that one hostile file among
// thousands costs seconds at most.

#include "pictures/picture_fault.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tintora {

// The window's limit for one read.
inline constexpr std::chrono::milliseconds PictureReadTimeLimit{5000};

// The fault of a read of `name` given up after `limit`.
PictureFault tooSlowFault(const QString& name, std::chrono::milliseconds limit);

namespace detail {
// The count behind givenUpReadsRunning.
void noteReadGivenUp();
void noteGivenUpReadEnded();
}  // namespace detail

// Runs read() on a thread of its own and gives back its result, or a TooSlow fault for `name`
// once `limit` has passed; a read given up may go on in the background, its result dropped.
template <typename Load>
Load readWithin(const QString& name, std::chrono::milliseconds limit, std::function<Load()> read)
{
    struct Handover {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Load> result;
        bool givenUp = false;
    };
    auto handover = std::make_shared<Handover>();
    std::thread([handover, read = std::move(read)] {
        Load load = read();
        const std::lock_guard lock(handover->mutex);
        if (handover->givenUp) {
            detail::noteGivenUpReadEnded();
            return;
        }
        handover->result.emplace(std::move(load));
        handover->done.notify_one();
    }).detach();
    std::unique_lock lock(handover->mutex);
    if (!handover->done.wait_for(lock, limit, [&] { return handover->result.has_value(); })) {
        handover->givenUp = true;
        detail::noteReadGivenUp();
        return tooSlowFault(name, limit);
    }
    return std::move(*handover->result);
}

// True while a read given up is still running: the process must then end without the usual
// clean-up, which would pull its objects from under it.
bool givenUpReadsRunning();

// Ends the process with `status` at once when a read given up still runs; returns otherwise.
void endAtOnceIfReadsRun(int status);

}  // namespace tintora
