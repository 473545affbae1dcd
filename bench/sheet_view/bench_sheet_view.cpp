// The sheet view on an 8192 x 8192 PNG, as a user waits for it: from "Choose Tile" to the view
// drawn, against Qt's own reader decoding the same picture whole (what a viewer that shows the
// whole picture waits for); the memory the view takes above the idle window while the whole
// sheet comes in; and a preview toggle at each zoom. Each first checks that the view shows the
// picture's pixels, and the toggle that it shows them recolored.

#include "bench/median_reporter.h"
#include "bench/resident_memory.h"
#include "bench/window_application.h"
#include "main_window/frm_main.h"
#include "pictures/qt_color.h"
#include "platform/file_dialog.h"
#include "sheet_view/sheet_canvas.h"
#include "sheet_view/sheet_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using tintora::frmMain;
using tintora::bench::resetPeak;
using tintora::bench::statusKb;
using tintora::SheetCanvas;

constexpr int Side = 8192;

// A tile sheet: every tile of its own colors, a few of them, as drawn tiles are.
QRgb sheetPixel(int x, int y)
{
    const int tile = (x / 32) * 7 + (y / 32) * 13;
    return qRgb(((x % 32) / 4) * 16 + tile % 64, ((y % 32) / 4) * 16, (tile * 3) & 255);
}

bool writeSheet(const QString& name)
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            line[x] = sheetPixel(x, y);
        }
    }
    return picture.save(name, "PNG", 50);
}

// True when the viewport's picture is the sheet's pixels from (0, 0), recolored by `rule` when given.
bool showsSheet(const SheetCanvas& canvas, std::optional<std::pair<QRgb, QRgb>> rule = std::nullopt)
{
    const QImage shown = canvas.shownPicture();
    if (shown.isNull() || canvas.pictureOrigin() != QPoint(0, 0)) {
        return false;
    }
    const int zoom = canvas.zoom();
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x < shown.width(); x += 5) {
            QRgb expected = sheetPixel(x / zoom, y / zoom);
            if (rule && expected == rule->first) {
                expected = rule->second;
            }
            if (shown.pixel(x, y) != expected) {
                return false;
            }
        }
    }
    return true;
}

// A new main window, shown and idle. The sheet is past what the tile loader reads, so the view's
// command asks for it with the file dialog, which the bench answers.
std::unique_ptr<frmMain> windowWithSheet(const QString& name)
{
    tintora::setFileDialogSink([name](const tintora::FileDialogRequest&) { return std::optional<QString>(name); });
    auto window = std::make_unique<frmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the main window was never shown\n");
    }
    QCoreApplication::processEvents();
    return window;
}

// The command as its menu item gives it, to the view painted.
tintora::SheetView* openView(frmMain& window)
{
    window.mnuChooseTile()->trigger();
    tintora::SheetView* view = window.sheetView();
    if (view) {
        view->canvas()->viewport()->repaint();
    }
    return view;
}

}  // namespace

int main(int argc, char** argv)
{
    const tintora::bench::WindowApplication app(argc, argv);
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("sheet.png"));
    if (!writeSheet(sheet)) {
        std::fprintf(stderr, "the 8192x8192 sheet could not be written\n");
        return 1;
    }

    // Memory first, before timed runs leave freed memory behind to be reused.
    long peakMb = -1;
    {
        std::unique_ptr<frmMain> window = windowWithSheet(sheet);
        QCoreApplication::processEvents();
        if (resetPeak()) {
            const long idle = statusKb("VmRSS");
            tintora::SheetView* view = openView(*window);
            const tintora::SheetRead* read = view ? view->canvas()->sheet() : nullptr;
            while (read && !read->finished()) {
                read->waitForRows(Side, std::chrono::milliseconds(20));
            }
            QCoreApplication::processEvents();
            const long peak = statusKb("VmHWM");
            const bool whole = read && read->rowsReady() == Side && !read->fault()
                && read->picture().pixel(Side - 1, Side - 1) == sheetPixel(Side - 1, Side - 1);
            if (whole && showsSheet(*view->canvas()) && idle > 0 && peak > 0) {
                peakMb = (peak - idle) / 1024;
            }
        }
    }

    bool openRight = true;
    benchmark::RegisterBenchmark("choose_tile_open_8192", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<frmMain> window = windowWithSheet(sheet);
            state.ResumeTiming();
            tintora::SheetView* view = openView(*window);
            state.PauseTiming();
            openRight = openRight && view && showsSheet(*view->canvas());
            window.reset();
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark("qt_read_8192", [&](benchmark::State& state) {
        QImageReader::setAllocationLimit(1024);
        for (auto _ : state) {
            QImageReader reader(sheet);
            const QImage picture = reader.read();
            openRight = openRight && picture.pixel(100, 100) == sheetPixel(100, 100);
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

    // The toggle, with the sheet read whole, at each zoom: one rule for the top-left tile's
    // most common color.
    std::unique_ptr<frmMain> toggled = windowWithSheet(sheet);
    tintora::SheetView* view = openView(*toggled);
    if (view) {
        while (!view->canvas()->sheet()->finished()) {
            view->canvas()->sheet()->waitForRows(Side, std::chrono::milliseconds(20));
        }
    }
    const QRgb oldColor = sheetPixel(0, 0);
    const QRgb newColor = qRgb(255, 0, 255);
    bool toggleRight = view != nullptr;
    if (view) {
        view->setRules({{tintora::fromQRgb(oldColor), tintora::fromQRgb(newColor)}});
    }
    for (const int zoom : tintora::SheetZooms) {
        benchmark::RegisterBenchmark(("preview_toggle_z" + std::to_string(zoom)).c_str(), [&, zoom](benchmark::State& state) {
            view->canvas()->setZoom(zoom, QPoint(0, 0));
            view->setPreview(false);
            view->canvas()->viewport()->repaint();
            for (auto _ : state) {
                view->togglePreview();
                view->canvas()->viewport()->repaint();
            }
            view->setPreview(true);
            toggleRight = toggleRight && showsSheet(*view->canvas(), std::make_pair(oldColor, newColor));
            view->setPreview(false);
            toggleRight = toggleRight && showsSheet(*view->canvas());
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    toggled.reset();
    if (!openRight || !toggleRight || peakMb < 0) {
        std::fprintf(stderr, "the sheet view did not show the sheet's pixels, or memory could not be read\n");
        return 1;
    }
    std::printf("ms choose_tile_open_8192 = %.1f\n", medians["choose_tile_open_8192/real_time"] / 1e6);
    std::printf("ratio qt_read_8192/choose_tile_open_8192 = %.1f\n",
                medians["qt_read_8192/iterations:2/real_time"] / medians["choose_tile_open_8192/real_time"]);
    std::printf("mb choose_tile_8192_peak = %ld\n", peakMb);
    for (const int zoom : tintora::SheetZooms) {
        std::printf("ms preview_toggle_z%d = %.2f\n", zoom, medians["preview_toggle_z" + std::to_string(zoom) + "/real_time"] / 1e6);
    }
    return 0;
}
