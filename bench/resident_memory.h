#pragma once
// This process's resident memory as /proc tells it, for the benchmarks that report megabytes.

#include <string>

namespace tintora::bench {

// This process's resident memory in kB, now ("VmRSS") or at its peak ("VmHWM"); -1 when unknown.
long statusKb(const std::string& field);

// Makes the peak resident memory start again from the current one; false when it cannot.
bool resetPeak();

}  // namespace tintora::bench
