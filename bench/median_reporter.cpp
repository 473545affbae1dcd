/*
 * Runs Google Benchmark with a reporter that prints to the console and also records times, in
 * nanoseconds, under each benchmark's name. runBenchmarksForMedians adds a repetition count when
 * the command line has none, lets the library take its own flags, gives the rest back through argc
 * and argv and returns what the reporter gathered.
 */
#include "bench/median_reporter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace tintora {
namespace {

double nanosecondsPer(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kSecond: return 1e9;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kNanosecond: break;
    }
    return 1.0;
}


// Prints as the console reporter does and keeps each benchmark's median: the library's
// own median aggregate where it reports one, else the median of the repetitions seen
// (so one repetition works too).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            // A failed run has no usable time; a benchmark with nothing but failed runs is absent
            // from the result.
            if (run.error_occurred) {
                continue;
            }
            // The library gives the time per iteration in the benchmark's own unit: 2.5 in
            // milliseconds is stored as 2,500,000.
            const double nanoseconds = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                m_times[run.run_name.str()].push_back(nanoseconds);
            } else if (run.aggregate_name == "median") {
                m_reportedMedians[run.run_name.str()] = nanoseconds;
            }
        }
    }

    std::map<std::string, double> medians() const
    {
        std::map<std::string, double> result = m_reportedMedians;
        for (const auto& [name, times] : m_times) {
            // try_emplace leaves an existing entry alone, so the library's own median wins.
            result.try_emplace(name, median(times));
        }
        return result;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
    std::map<std::string, double> m_reportedMedians;
};

bool namesRepetitions(int argc, char** argv)
{
    constexpr std::string_view flag = "--benchmark_repetitions";
    return std::any_of(argv, argv + argc, [&](const char* arg) { return std::string_view(arg).starts_with(flag); });
}

}  // namespace

// Works on its own copy, so sorting leaves the caller's order as it was. The values 20, 1, 10, 3
// give (3 + 10) / 2 = 6.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::map<std::string, double> runBenchmarksForMedians(int& argc, char** argv)
{
    // An array rather than a literal, because the argument list holds pointers to writable char.
    static char defaultRepetitions[] = "--benchmark_repetitions=9";

    std::vector<char*> args(argv, argv + argc);
    if (!namesRepetitions(argc, argv)) {
        args.push_back(defaultRepetitions);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());

    // What the library left is a subset of the caller's arguments, so it fits back in argv.
    std::copy(args.begin(), args.begin() + count, argv);
    argv[count] = nullptr;
    argc = count;

    // Color codes are kept out of output that goes to a file or a pipe.
    MedianReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians();
}

}  // namespace tintora
