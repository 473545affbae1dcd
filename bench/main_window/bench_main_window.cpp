// The main window's load and convert handlers, and its start-up against a bare Qt window.

#include "shown_main_window.h"
#include "startup_pairs.h"

#include "main_window/frm_main.h"

#include "bench/median_reporter.h"
#include "bench/window_application.h"
#include "platform/check_box.h"
#include "pictures/picture_file.h"
#include "pictures/qt_color.h"
#include "platform/text_box.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using tintora::ColorValue;
using tintora::frmMain;

// Slots run down the columns from 0 to 1023 and repeat after `colors` steps, each step a different
// multiple of 16411. With 10 colors, the first four cover 103 pixels each and the other six 102.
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

// Ticks each row and gives it its own new color; row 3 gets 252, 60, 7. The blue text carries a
// leading space, so the handler has to cope with more than bare digits.
void setTenRowsToConvert(frmMain& window)
{
    for (int n = 0; n < tintora::ColorRows; ++n) {
        window.row(n).chkColor()->setValue(1);
        window.row(n).txtNewRed()->setText(QString::number(255 - n));
        window.row(n).txtNewGreen()->setText(QString::number(n * 20));
        window.row(n).txtNewBlue()->setText(QStringLiteral(" 7"));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    tintora::bench::preferOffscreen();
    // Before this process grows, so that the children start from a small parent.
    const std::optional<tintora::bench::StartupRatios> ratios = tintora::bench::measureOffscreenStartup(15);
    // Where a real X server is at hand, the programs as a user starts them (./dev bench provides Xvfb).
    std::optional<tintora::bench::X11StartupRatios> x11Ratios;
    if (const QByteArray display = qgetenv("TINTORA_X11_DISPLAY"); !display.isEmpty()) {
        // Qt picks its platform from the environment when the application object is made. The
        // value is therefore switched to xcb for the programs measured here and put back before
        // this process makes its own WindowApplication.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        x11Ratios = tintora::bench::measureX11Startup(display.toStdString(), 15);
        qputenv("QT_QPA_PLATFORM", platform);
    }

    const tintora::bench::WindowApplication app(argc, argv);

    QTemporaryDir dir;
    const QString manyColors = dir.filePath(QStringLiteral("many.bmp"));
    const QString tenColors = dir.filePath(QStringLiteral("ten.bmp"));
    // The picture with 1024 colors feeds the load benchmark, the one with ten colors the
    // conversions, where there is a color for each of ten rows.
    if (!tintora::savePictureFile(tilePicture(1024), manyColors) || !tintora::savePictureFile(tilePicture(10), tenColors)) {
        return 1;
    }

    frmMain* window = tintora::bench::showMainWindowWith(manyColors);
    if (!window) {
        return 1;
    }

    benchmark::RegisterBenchmark("load_handler", [&](benchmark::State& state) {
        for (auto _ : state) {
            window->loadTileNamed(manyColors);
            // Handling the events inside the loop counts the repaint that a load causes as part of
            // its time.
            QCoreApplication::processEvents();
        }
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("convert_handler", [&](benchmark::State& state) {
        // The benchmark library may call this body several times while it settles on an iteration
        // count, so each call sets up the picture and the rows anew. The events this causes are
        // handled before the loop and stay out of the timing.
        window->loadTileNamed(tenColors);
        setTenRowsToConvert(*window);
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window->cmdConvert_Click();
        }
        // Paints still waiting are handled here, so that they do not fall into the next benchmark.
        QCoreApplication::processEvents();
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("convert_handler_painted", [&](benchmark::State& state) {
        window->loadTileNamed(tenColors);
        setTenRowsToConvert(*window);
        QCoreApplication::processEvents();
        for (auto _ : state) {
            window->cmdConvert_Click();
            // The only difference from convert_handler: each click's pending events are handled
            // within the timed loop.
            QCoreApplication::processEvents();
        }
    })->Unit(benchmark::kMillisecond);

    // Not const, because operator[] below adds a zero for a benchmark that was not run, which then
    // prints as 0.00. Dividing by 1e6 turns nanoseconds into milliseconds: 2500000 prints as 2.50.
    std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    // The benchmarks refer to the window, so it goes only after they have run, and while the
    // application object still exists.
    delete window;

    std::printf("ms load_handler = %.2f\n", medians["load_handler"] / 1e6);
    std::printf("ms convert_handler = %.2f\n", medians["convert_handler"] / 1e6);
    if (ratios) {
        std::printf("ratio startup/qt_label = %.2f\n", ratios->startup);
    }
    if (x11Ratios) {
        std::printf("ratio startup_x11/qt_label_x11 = %.2f\n", x11Ratios->qtLabel.startup);
        if (x11Ratios->startupMtpaint > 0) {
            std::printf("ratio startup_x11/mtpaint_x11 = %.2f\n", x11Ratios->startupMtpaint);
        }
    }
    // The resident set with the window drawn, on the X server where there is one.
    if (const auto rss = x11Ratios ? std::optional(x11Ratios->qtLabel.rss)
                                   : (ratios ? std::optional(ratios->rss) : std::nullopt)) {
        std::printf("ratio rss/qt_label = %.2f\n", *rss);
    }
    return 0;
}
