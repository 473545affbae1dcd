#pragma once
// Files taken one after another by the worker pool's threads, with the time limit on each
// read: a file whose read outlasts it is given up and the others go on.

#include "pictures/timed_read.h"

#include <chrono>
#include <functional>

namespace tintora {

struct FileWork {
    int files = 0;
    int jobs = 1;  // files done at once; no more than the worker pool has threads
    // Does file `id`, between watch.startRead(id) and watch.endRead(); returns false when
    // endRead said the read was given up (the file is then told of by `givenUp` alone).
    std::function<bool(int id, ReadWatch& watch)> process;
    // About ten times a second on the calling thread, with the number of files done.
    std::function<void(int done)> tick;
    // On the calling thread, for a file whose read was given up.
    std::function<void(int id)> givenUp;
    // Checked between files: true stops the work early.
    std::function<bool()> stop;
};

// Runs the work and returns once every file is done or `stop` said so, and every worker has
// ended but those still inside a read given up; givenUpReadsRunning() tells whether one is.
// A worker whose read was given up goes on with the next file once that read has ended, so no
// more than `jobs` reads ever run at once.
void runFileWork(const FileWork& work);

}  // namespace tintora
