#pragma once
// Runs the registered benchmarks and hands back each one's median real time; the median of any
// other measurements, for benches that time their own rounds.

#include <map>
#include <string>
#include <vector>

namespace tintora {

// The middle value, or the mean of the two middle ones; zero for none.
double median(std::vector<double> values);

// Initializes Google Benchmark from the command line (9 repetitions unless it names
// another count), runs every registered benchmark with the normal console output and
// returns the median real time in nanoseconds per benchmark name (without "_median").
// Arguments the library recognises are removed from argc and argv; the rest stay for the caller.
std::map<std::string, double> runBenchmarksForMedians(int& argc, char** argv);

}  // namespace tintora
