#pragma once
// Running a program to completion with its output thrown away, for timing it.

#include <string>
#include <vector>

namespace tintora::bench {

// Runs argv (argv[0] a path or a name on PATH) with stdout and stderr on /dev/null;
// its exit status, or -1 when it could not be started or did not exit.
int runQuietly(const std::vector<std::string>& argv);

}  // namespace tintora::bench
