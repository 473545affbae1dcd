/*
 * Compares start-up by running the main window and its yardsticks close together, round after
 * round, and taking the median of the ratios within the rounds. Offscreen runs go through runProbe
 * and X11 runs through one ScreenWatch, but both kinds of result must pass drewTextWindow before
 * Pairs takes them. A single measured run that fails this check ends the whole measurement with
 * nullopt. Every program first runs once unmeasured, so that no round pays for a cold page cache.
 */
#include "startup_pairs.h"

#include "bench/median_reporter.h"
#include "probe_run.h"
#include "screen_watch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tintora::bench {

namespace {

constexpr int WindowWidth = 552;
constexpr int WindowHeight = 573;
// Antialiased text alone brings more shades than this; a blank or half-made window fewer.
constexpr int TextColors = 8;

const char* const MtpaintPath = "/usr/bin/mtpaint";

// Both sides must have drawn a whole window with text, else the times measure different work.
template <class Run>
bool drewTextWindow(const Run& run, const char* who, bool mainWindowSize)
{
    // A yardstick with a size of its own is held only to being drawn and to its colors.
    const bool sized = !mainWindowSize || (run.width == WindowWidth && run.height == WindowHeight);
    if (run.drawn && sized && run.colors >= TextColors) {
        return true;
    }
    std::fprintf(stderr, "start-up: %s did not draw its window (drawn %d, %dx%d, %d colors)\n", who, run.drawn,
                 run.width, run.height, run.colors);
    return false;
}

// Parallel lists with one entry per round. Ratios are ours over the peer's, so 120 ms against 100
// ms gives 1.2, and below 1 ours is the faster or smaller.
struct Pairs {
    std::vector<double> ms, rss, ratioMs, ratioRss;
    std::vector<double> peerMs, peerRss;

    template <class Run>
    void add(const Run& ours, const Run& peer)
    {
        ms.push_back(ours.drawnMs);
        rss.push_back(ours.rssKb);
        peerMs.push_back(peer.drawnMs);
        peerRss.push_back(peer.rssKb);
        ratioMs.push_back(ours.drawnMs / peer.drawnMs);
        ratioRss.push_back(ours.rssKb / peer.rssKb);
    }

    void print(const char* what, const char* peer) const
    {
        std::printf("startup %s %.2f ms, %s %.2f ms; rss %.0f kB, %.0f kB (medians of %zu pairs)\n", what, median(ms),
                    peer, median(peerMs), median(rss), median(peerRss), ms.size());
    }

    // The median of ratios, not the ratio of medians: 10, 20, 30 ms against 10, 10, 20 ms give 1,
    // 2 and 1.5, so 1.5, where the medians alone would give 2.
    StartupRatios ratios() const { return {median(ratioMs), median(ratioRss)}; }
};

}  // namespace

std::optional<StartupRatios> measureOffscreenStartup(int pairs)
{
    const std::vector<std::string> ours{PROBE_MAIN_WINDOW};
    const std::vector<std::string> label{PROBE_QT_LABEL, "--report"};
    runProbe(ours);  // warms the page cache for both
    runProbe(label);
    Pairs measured;
    for (int i = 0; i < pairs; ++i) {
        // Alternating which goes first, so neither always inherits the other's state.
        ProbeRun a, b;
        if (i % 2 == 0) {
            a = runProbe(ours);
            b = runProbe(label);
        } else {
            b = runProbe(label);
            a = runProbe(ours);
        }
        if (!drewTextWindow(a, "the main window probe", true) || !drewTextWindow(b, "the label probe", true)) {
            return std::nullopt;
        }
        measured.add(a, b);
    }
    measured.print("main_window", "qt_label");
    return measured.ratios();
}

std::optional<X11StartupRatios> measureX11Startup(const std::string& display, int pairs)
{
    ScreenWatch watch(display);
    if (!watch.usable()) {
        std::fprintf(stderr, "start-up: no X server with DAMAGE at %s\n", display.c_str());
        return std::nullopt;
    }
    const bool withMtpaint = access(MtpaintPath, X_OK) == 0;
    if (!withMtpaint) {
        std::fprintf(stderr, "start-up: mtpaint is not installed; its pair is left out\n");
    }
    const std::vector<std::vector<std::string>> programs{
        {TINTORA_APP}, {PROBE_QT_LABEL}, {MtpaintPath}};
    // mtpaint stands last in the list, so a count of 2 leaves it out of both loops.
    const int count = withMtpaint ? 3 : 2;
    for (int p = 0; p < count; ++p) {
        watch.run(programs[static_cast<std::size_t>(p)]);  // warms the page cache
    }
    Pairs label, mtpaint;
    for (int i = 0; i < pairs; ++i) {
        // Each round runs all three, starting with a different one each time.
        std::vector<DrawnRun> runs(3);
        for (int k = 0; k < count; ++k) {
            // Results are kept by program, not by running order: with count 3, round 1 runs
            // programs 1, 2, 0, yet ours is still runs[0].
            const int p = (i + k) % count;
            runs[static_cast<std::size_t>(p)] = watch.run(programs[static_cast<std::size_t>(p)]);
        }
        if (!drewTextWindow(runs[0], "Tintora", true) || !drewTextWindow(runs[1], "the label window", true)
            || (withMtpaint && !drewTextWindow(runs[2], "mtpaint", false))) {
            return std::nullopt;
        }
        // The same run of ours is set against both yardsticks, so one round needs no second run of
        // it.
        label.add(runs[0], runs[1]);
        if (withMtpaint) {
            mtpaint.add(runs[0], runs[2]);
        }
    }
    label.print("tintora_x11", "qt_label_x11");
    // startupMtpaint stays zero when mtpaint was not measured.
    X11StartupRatios result{label.ratios(), 0};
    if (withMtpaint) {
        mtpaint.print("tintora_x11", "mtpaint_x11");
        result.startupMtpaint = mtpaint.ratios().startup;
    }
    return result;
}

}  // namespace tintora::bench
