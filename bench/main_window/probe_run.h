#pragma once
// Running an offscreen start-up probe to its end and reading what it reports.

#include <string>
#include <vector>

namespace tintora::bench {

struct ProbeRun {
    bool drawn = false;   // the probe reported a drawn window
    double drawnMs = 0;   // from spawn to the flush of its first paint
    double rssKb = 0;     // its resident set then
    int width = 0;        // the window it drew
    int height = 0;
    int colors = 0;       // distinct colors in that window
};

// Spawns the probe with this process's environment and reads its report (see report_when_drawn.h).
ProbeRun runProbe(const std::vector<std::string>& argv);

}  // namespace tintora::bench
