/*
 * Starts a probe, reads its report through a pipe and turns it into a ProbeRun. The output is read
 * to its end before the child is reaped, so a full pipe cannot stall both. Only a complete report
 * and exit code 0 set drawn.
 */
#include "probe_run.h"

#include "bench/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace tintora::bench {

namespace {

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

ProbeRun runProbe(const std::vector<std::string>& argv)
{
    ProbeRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnProgram(argv, out[1]);
    // While this copy of the write end stays open, readAll would never see the end of the output.
    close(out[1]);
    const std::string report = pid > 0 ? readAll(out[0]) : std::string();
    close(out[0]);
    if (pid <= 0) {
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);

    long long drawnNs = 0;
    long rss = 0;
    if (std::sscanf(report.c_str(), "drawn %lld rss %ld size %dx%d colors %d", &drawnNs, &rss, &run.width,
                    &run.height, &run.colors)
            == 5
        && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // The probe's time must come from the same clock as start for the difference to mean
        // anything.
        const auto spawnNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        run.drawn = true;
        run.drawnMs = static_cast<double>(drawnNs - spawnNs) / 1e6;
        run.rssKb = static_cast<double>(rss);
    }
    return run;
}

}  // namespace tintora::bench
