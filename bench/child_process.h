#pragma once
// Starting programs for measuring them, and reading their resident memory.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tintora::bench {

// Spawns argv (argv[0] a path or a name on PATH) with this process's environment; its
// stdout and stderr go to stdoutFd and stderrFd where they are given. -1 when it could not
// be started.
pid_t spawnProgram(const std::vector<std::string>& argv, int stdoutFd = -1, int stderrFd = -1);

// VmRSS from a /proc/PID/status file, in kB; 0 where it cannot be read.
double residentKb(const std::string& statusPath);

}  // namespace tintora::bench
