#pragma once
// The offscreen start-up probes' end: once the window's first paint has been flushed, the
// probe prints when that was, its resident memory and what it drew, and exits at once.

#include "bench/child_process.h"

#include <QEvent>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace tintora::bench {

inline int distinctColors(const QImage& image)
{
    std::unordered_set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colors.size());
}

// Prints "drawn NS rss KB size WxH colors N" on stdout, NS on the monotonic clock.
class ReportWhenDrawn : public QObject {
public:
    explicit ReportWhenDrawn(QWidget& window) : m_window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The top-level's first paint runs inside the pass that paints every child and then
        // flushes the backing store; a queued call runs after that pass.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(this, &ReportWhenDrawn::report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double rss = residentKb("/proc/self/status");
        const QImage shot = m_window.grab().toImage();
        std::printf("drawn %lld rss %.0f size %dx%d colors %d\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, rss, shot.width(),
                    shot.height(), distinctColors(shot));
        std::fflush(stdout);
        _exit(0);
    }

    QWidget& m_window;
    bool m_seen = false;
};

}  // namespace tintora::bench
