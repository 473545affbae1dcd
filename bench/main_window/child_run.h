#pragma once
// Running a program to its end and measuring it.

#include <string>

namespace tintora::bench {

struct ChildRun {
    double wallMs = 0;     // from spawn to reaped exit
    double peakRssKb = 0;  // the child's peak resident set
    int exitCode = -1;
};

// Spawns the program with this process's environment and waits for it.
ChildRun runChild(const std::string& program);

}  // namespace tintora::bench
