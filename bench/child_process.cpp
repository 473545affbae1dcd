/*
 * Starts a program through posix_spawnp without waiting for it, which leaves reaping the child to
 * the caller, and picks one figure out of a process status file.
 */
#include "bench/child_process.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

extern char** environ;

namespace tintora::bench {

pid_t spawnProgram(const std::vector<std::string>& argv, int stdoutFd, int stderrFd)
{
    // The spawn call wants writable char pointers; they point into this copy, which must not
    // change afterwards.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& arg : args) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    if (stderrFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    }
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number, not -1.
    return failed ? -1 : pid;
}

double residentKb(const std::string& statusPath)
{
    std::ifstream status(statusPath);
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::atof(line.c_str() + 6);
        }
    }
    return 0;
}

}  // namespace tintora::bench
