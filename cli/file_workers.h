#pragma once
// Threads that take files one after another, with the window's time limit on each read: a
// file whose read outlasts it is given up and its thread replaced, so the others go on.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace tintora {

// One worker's read in progress, watched from the thread that started the workers.
class ReadWatch {
public:
    // Call before reading file `id`.
    void startRead(int id);
    // Call once the read returned. False when it was given up meanwhile: then drop what was
    // read and return false from the work at once.
    bool endRead();

    // For the watching thread: gives the read up when it started more than `limit` ago.
    // Returns the file given up, or -1.
    int giveUpIfOlderThan(std::chrono::milliseconds limit);

private:
    enum Phase { Idle, Reading, GivenUp };
    std::atomic<int> m_phase{Idle};
    std::atomic<std::int64_t> m_readStart{0};  // steady clock, nanoseconds
    std::atomic<int> m_file{-1};
};

struct FileWork {
    int files = 0;
    int jobs = 1;
    std::chrono::milliseconds readLimit{5000};
    // Does file `id`; returns false only when its ReadWatch said the read was given up.
    std::function<bool(int id, ReadWatch& watch)> process;
    // About ten times a second on the calling thread, with the number of files done.
    std::function<void(int done)> tick;
    // On the calling thread, for a file whose read was given up.
    std::function<void(int id)> givenUp;
    // Checked between files: true stops the work early.
    std::function<bool()> stop;
};

// Runs the work and returns once every file is done or `stop` said so. Threads whose read was
// given up are left running; givenUpReadsRunning() tells whether one still does.
void runFileWork(const FileWork& work);

}  // namespace tintora
