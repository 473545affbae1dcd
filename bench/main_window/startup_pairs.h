#pragma once
// Start-up of the main window against its yardsticks, measured in alternating pairs.

#include <optional>
#include <string>

namespace tintora::bench {

struct StartupRatios {
    double startup = 0;  // the medians of the pairs' ratios
    double rss = 0;
};

struct X11StartupRatios {
    StartupRatios qtLabel;
    double startupMtpaint = 0;
};

// Offscreen: the main window probe against the label probe, each to its first flush.
std::optional<StartupRatios> measureOffscreenStartup(int pairs);

// On the X server at display: the program itself against the label window and against
// mtpaint (when it is installed), each from spawn until its windows are drawn.
std::optional<X11StartupRatios> measureX11Startup(const std::string& display, int pairs);

}  // namespace tintora::bench
