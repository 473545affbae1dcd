// The main window's load and convert handlers, and its start-up against a bare Qt window.

#include "child_run.h"

#include "main_window/frm_main.h"

#include "bench/median_reporter.h"
#include "platform/application.h"
#include "platform/check_box.h"
#include "platform/picture_file.h"
#include "platform/qt_color.h"
#include "platform/text_box.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using tintora::ColorValue;
using tintora::frmMain;

QImage tilePicture(int colors)
{
    QImage picture(32, 32, QImage::Format_RGB32);
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            const int slot = 32 * x + y;
            picture.setPixel(x, y, tintora::toQRgb((slot % colors) * 16411 % 16777216));
        }
    }
    return picture;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

struct StartupRatios {
    double startup = 0;
    double rss = 0;
};

// Alternates the two probes so that both see the same machine state.
StartupRatios measureStartup(int rounds)
{
    std::vector<double> mainMs, bareMs, mainRss, bareRss;
    for (int i = 0; i < rounds; ++i) {
        const tintora::bench::ChildRun window = tintora::bench::runChild(PROBE_MAIN_WINDOW);
        const tintora::bench::ChildRun bare = tintora::bench::runChild(PROBE_BARE_QT);
        if (window.exitCode != 0 || bare.exitCode != 0) {
            std::fprintf(stderr, "a start-up probe failed (%d, %d)\n", window.exitCode, bare.exitCode);
            return {};
        }
        mainMs.push_back(window.wallMs);
        bareMs.push_back(bare.wallMs);
        mainRss.push_back(window.peakRssKb);
        bareRss.push_back(bare.peakRssKb);
    }
    std::printf("startup main_window %.2f ms, bare_qt %.2f ms; peak rss %.0f kB, %.0f kB\n", median(mainMs),
                median(bareMs), median(mainRss), median(bareRss));
    return {median(mainMs) / median(bareMs), median(mainRss) / median(bareRss)};
}

void setTenRowsToConvert(frmMain& window)
{
    for (int n = 0; n < tintora::ColorRows; ++n) {
        window.chkColor(n)->setValue(1);
        window.txtNewRed(n)->setText(QString::number(255 - n));
        window.txtNewGreen(n)->setText(QString::number(n * 20));
        window.txtNewBlue(n)->setText(QStringLiteral(" 7"));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Before this process grows: a spawned child's peak RSS starts from its parent's size at the spawn.
    const StartupRatios ratios = measureStartup(15);
    // Where a real X server is at hand, the same pair as a user starts them (./dev bench provides Xvfb).
    std::optional<StartupRatios> x11Ratios;
    if (const QByteArray display = qgetenv("TINTORA_X11_DISPLAY"); !display.isEmpty()) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        x11Ratios = measureStartup(15);
        qputenv("QT_QPA_PLATFORM", platform);
    }

    tintora::preparePlatform();
    QApplication app(argc, argv);
    tintora::setUpApplication(app);

    QTemporaryDir dir;
    const QString manyColors = dir.filePath(QStringLiteral("many.bmp"));
    const QString tenColors = dir.filePath(QStringLiteral("ten.bmp"));
    tintora::savePictureFile(tilePicture(1024), manyColors);
    tintora::savePictureFile(tilePicture(10), tenColors);

    auto* window = new frmMain;
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the main window was never shown\n");
        return 1;
    }
    window->loadTileNamed(manyColors);  // the first load also swaps the help panel for the grid
    QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("load_handler", [&](benchmark::State& state) {
        for (auto _ : state) {
            window->loadTileNamed(manyColors);
            QCoreApplication::processEvents();
        }
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("convert_handler", [&](benchmark::State& state) {
        window->loadTileNamed(tenColors);
        setTenRowsToConvert(*window);
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window->cmdConvert_Click();
        }
        QCoreApplication::processEvents();
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("convert_handler_painted", [&](benchmark::State& state) {
        window->loadTileNamed(tenColors);
        setTenRowsToConvert(*window);
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window->cmdConvert_Click();
            QCoreApplication::processEvents();
        }
    })->Unit(benchmark::kMillisecond);

    std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    delete window;

    std::printf("ms load_handler = %.2f\n", medians["load_handler"] / 1e6);
    std::printf("ms convert_handler = %.2f\n", medians["convert_handler"] / 1e6);
    std::printf("ratio startup/bare_qt = %.2f\n", ratios.startup);
    std::printf("ratio rss/bare_qt = %.2f\n", ratios.rss);
    if (x11Ratios) {
        std::printf("ratio startup_x11/bare_qt_x11 = %.2f\n", x11Ratios->startup);
        std::printf("ratio rss_x11/bare_qt_x11 = %.2f\n", x11Ratios->rss);
    }
    return 0;
}
