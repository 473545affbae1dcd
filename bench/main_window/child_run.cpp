/*
 * Spawns a program, blocks until it ends and gathers its wall time, peak memory and exit code.
 */
#include "child_run.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace tintora::bench {

ChildRun runChild(const std::string& program)
{
    ChildRun run;
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, unmixed with children reaped earlier.
    if (wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakRssKb = static_cast<double>(usage.ru_maxrss);
    // A child ended by a signal has no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tintora::bench
