#pragma once
// The one time limit on reading a picture file, and how every read is held to it: the window's,
// census's and recolor's alike.

#include "pictures/picture_file.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tintora {

// How long one picture file may take to read before it is given up.
inline constexpr std::chrono::milliseconds PictureReadTimeLimit{5000};

// The limit in force: PictureReadTimeLimit, unless a test set another.
std::chrono::milliseconds pictureReadTimeLimit();

// Seam for tests: the limit for every read from now on; zero puts PictureReadTimeLimit back.
void setPictureReadTimeLimit(std::chrono::milliseconds limit);

// The fault of a read of `name` given up at the limit in force.
PictureFault tooSlowFault(const QString& name);

// One thread's reads, one file after another, watched by another thread that may give one up.
// The file and its phase change together under one lock, so that a watcher never gives up a
// file the reader has already moved past.
class ReadWatch {
public:
    ReadWatch() = default;
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    // On the reading thread, before reading file `file`.
    void startRead(int file);
    // On the reading thread once the read is over. False when it was given up meanwhile: then
    // what it gave is dropped, told of nowhere, and leave() is called once nothing of that
    // file's work runs any more.
    bool endRead();
    // On the reading thread, after a read given up: the work on it has ended.
    void leave();

    // On the watching thread: gives the read up once it has run for the limit in force.
    // Returns the file given up, or -1.
    int giveUpIfOverdue();
    // On the watching thread: gives the read in progress up now. Returns the file, or -1.
    int giveUp();

    // Whether the read in progress, or the work on it, has been given up and not yet left.
    bool givenUp() const;
    // When the read in progress started, or last made progress.
    std::chrono::steady_clock::time_point readStart() const;
    // On the reading side: a band of a big picture was read, so its limit starts again. A sheet
    // that keeps coming is never given up; one that stalls for the limit is.
    void progressed() const;

    // The watch of the read in progress on this thread, or null.
    static const ReadWatch* current();

private:
    enum class Phase { Idle, Reading, GivenUp };

    int giveUpWhen(bool (*due)(std::chrono::steady_clock::time_point start));

    mutable std::mutex m_mutex;
    Phase m_phase = Phase::Idle;
    int m_file = -1;
    mutable std::chrono::steady_clock::time_point m_start;  // moved on by progressed()
};

// Whether the read in progress on this thread has been given up. Decoders check it between
// pieces of their work and stop, so that a read given up ends soon and lets go of its memory.
bool readGivenUp();

// True while a read given up, or the work on it, is still running.
bool givenUpReadsRunning();

// What the process returns with: `status`, after the usual clean-up, or at once without it
// while a read given up still runs, as that clean-up would pull objects from under it.
int endProcess(int status);

namespace detail {
// Runs the task on the worker pool, or on this thread when the pool has no thread at all.
void runOnWorkerPool(std::function<void()> task);
}  // namespace detail

// One read on the worker pool, held to the limit in force. `Load` is a Result whose fault is
// a PictureFault, or may be made from one. Waited for from outside the pool: the read needs a
// pool thread of its own, which a waiting pool thread might be the last of.
template <typename Load>
class TimedRead {
public:
    using Reader = std::function<Load()>;

    // Starts read() on the worker pool. `finished` is called on the reading thread once the
    // result is there; never for a read given up.
    TimedRead(QString name, Reader read, std::function<void()> finished = {})
        : m_name(std::move(name)), m_handover(std::make_shared<Handover>())
    {
        m_handover->finished = std::move(finished);
        detail::runOnWorkerPool([handover = m_handover, read = std::move(read)] { handover->run(read); });
    }

    // Whether the result is there.
    bool done() const
    {
        const std::lock_guard lock(m_handover->mutex);
        return m_handover->result.has_value();
    }

    // The result, waiting for it; a TooSlow fault, with the read given up, once it has run for
    // the limit. Time spent waiting for a free thread does not count.
    Load wait()
    {
        Handover& h = *m_handover;
        {
            std::unique_lock lock(h.mutex);
            h.changed.wait(lock, [&] { return h.started || h.result; });
            // A read that made progress meanwhile has its deadline moved on.
            for (auto deadline = h.watch.readStart() + pictureReadTimeLimit();;
                 deadline = h.watch.readStart() + pictureReadTimeLimit()) {
                if (h.changed.wait_until(lock, deadline, [&] { return h.result.has_value(); })) {
                    return std::move(*h.result);
                }
                if (h.watch.readStart() + pictureReadTimeLimit() <= std::chrono::steady_clock::now()) {
                    break;
                }
            }
        }
        return takeOrGiveUp();
    }

    // The result when it is there; otherwise the read is given up now, with a TooSlow fault.
    Load takeOrGiveUp()
    {
        Handover& h = *m_handover;
        std::unique_lock lock(h.mutex);
        if (!h.result) {
            h.abandoned = true;
            if (!h.started || h.watch.giveUp() >= 0) {
                return Load(tooSlowFault(m_name));
            }
            // The read ended just now and hands its result over.
            h.changed.wait(lock, [&] { return h.result.has_value(); });
        }
        return std::move(*h.result);
    }

private:
    // Shared by the waiting side and the reading task, so that a task given up keeps it alive alone.
    struct Handover {
        ReadWatch watch;
        std::function<void()> finished;
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool started = false;      // guarded by mutex
        bool abandoned = false;    // guarded by mutex: given up before it started
        std::optional<Load> result;  // guarded by mutex

        void run(const Reader& read)
        {
            {
                const std::lock_guard lock(mutex);
                if (abandoned) {
                    return;
                }
                watch.startRead(0);
                started = true;
            }
            changed.notify_all();
            Load load = read();
            if (!watch.endRead()) {
                watch.leave();
                return;
            }
            {
                const std::lock_guard lock(mutex);
                result.emplace(std::move(load));
            }
            changed.notify_all();
            if (finished) {
                finished();
            }
        }
    };

    QString m_name;
    std::shared_ptr<Handover> m_handover;
};

}  // namespace tintora
