#pragma once
// Starting a program on an X server and timing it until its windows are drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tintora::bench {

struct DrawnRun {
    bool drawn = false;
    std::string failure;   // why the run did not reach a drawn window
    double drawnMs = 0;    // from spawn to the last change of its windows' pixels
    double rssKb = 0;      // the program's resident set once drawn
    int width = 0;         // its largest mapped window
    int height = 0;
    int colors = 0;        // distinct colors in that window's pixels
};

// Watches the whole screen for pixel changes (X DAMAGE on the root window, which sees the
// drawing of every window without a compositor) and the windows mapped on it. A program
// counts as drawn at the last change inside its mapped windows before the screen stays
// still for quietMs: whatever it paints in bursts, flushes or later exposes is included.
class ScreenWatch {
public:
    explicit ScreenWatch(const std::string& display, int quietMs = 250);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Whether the server was reached and offers DAMAGE.
    bool usable() const;

    // Spawns argv with this process's environment, waits until its windows are drawn,
    // measures it and ends it.
    DrawnRun run(const std::vector<std::string>& argv);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tintora::bench
