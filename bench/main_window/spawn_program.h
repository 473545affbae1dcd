#pragma once
// Starting a program for measuring, and reading its resident memory.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tintora::bench {

// Spawns argv (argv[0] a path) with this process's environment; its stdout goes to
// stdoutFd where one is given. -1 when it could not be started.
pid_t spawnProgram(const std::vector<std::string>& argv, int stdoutFd = -1);

// VmRSS from a /proc/PID/status file, in kB; 0 where it cannot be read.
double residentKb(const std::string& statusPath);

}  // namespace tintora::bench
