// Loading large pictures through the load handler: the time for a large BMP and the memory
// a large PNG takes while it loads. Each checks that the loaded tile is the picture's corner.

#include "shown_main_window.h"

#include "main_window/frm_main.h"

#include "bench/median_reporter.h"
#include "bench/resident_memory.h"
#include "bench/window_application.h"
#include "platform/picture_surface.h"
#include "pictures/qt_color.h"

#include "bmp/bmp.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using tintora::frmMain;
using tintora::bench::resetPeak;
using tintora::bench::statusKb;

// Every pixel of the top-left tile differs from its neighbours; the rest is plain stripes,
// as in a large drawing that compresses well.
QImage largePicture(int size)
{
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x) {
            line[x] = x < 64 && y < 64 ? qRgb(x * 4, y * 4, (x + y) * 2) : qRgb((y / 16) % 256, 40, 90);
        }
    }
    return picture;
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// True when the window's tile is the picture's top-left 32x32 pixels.
bool showsCornerOf(const frmMain& window, const QImage& picture)
{
    for (int x = 0; x < tintora::TileSize; ++x) {
        for (int y = 0; y < tintora::TileSize; ++y) {
            if (window.picOldTiles()->readPixel(x, y) != tintora::fromQRgb(picture.pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

// Megabytes the peak rises above the idle window while the picture loads; -1 when it cannot
// be measured or the load gave another tile.
long peakMegabytesLoading(frmMain& window, const QString& name, const QImage& picture)
{
    QCoreApplication::processEvents();
    if (!resetPeak()) {
        return -1;
    }
    const long idle = statusKb("VmRSS");
    const bool loaded = window.loadTileNamed(name);
    const long peak = statusKb("VmHWM");
    if (!loaded || !showsCornerOf(window, picture) || idle < 0 || peak < 0) {
        return -1;
    }
    return (peak - idle) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    const tintora::bench::WindowApplication app(argc, argv);

    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("large.bmp"));
    const QString png = dir.filePath(QStringLiteral("large.png"));
    QImage bmpPicture = largePicture(4096);
    QImage pngPicture = largePicture(5600);
    if (!writeFile(bmp, tintora::encodeBmp24(bmpPicture)) || !pngPicture.save(png, "PNG")) {
        std::fprintf(stderr, "the large pictures could not be written\n");
        return 1;
    }
    const QImage bmpCorner = bmpPicture.copy(0, 0, 32, 32);
    const QImage pngCorner = pngPicture.copy(0, 0, 32, 32);
    bmpPicture = QImage();
    pngPicture = QImage();

    frmMain* window = tintora::bench::showMainWindowWith(bmp);
    if (!window) {
        return 1;
    }
    // Before the timed loads, which leave freed memory behind to be reused.
    const long pngPeak = peakMegabytesLoading(*window, png, pngCorner);

    bool bmpRight = true;
    benchmark::RegisterBenchmark("load_bmp_4096", [&](benchmark::State& state) {
        for (auto _ : state) {
            bmpRight = window->loadTileNamed(bmp) && bmpRight;
            QCoreApplication::processEvents();
        }
        bmpRight = bmpRight && showsCornerOf(*window, bmpCorner);
    })->Unit(benchmark::kMillisecond);

    std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    delete window;

    if (!bmpRight) {
        std::fprintf(stderr, "the 4096x4096 BMP did not load its own corner\n");
        return 1;
    }
    if (pngPeak < 0) {
        std::fprintf(stderr, "the 5600x5600 PNG did not load its own corner, or memory could not be read\n");
        return 1;
    }
    std::printf("ms load_bmp_4096 = %.2f\n", medians["load_bmp_4096"] / 1e6);
    std::printf("mb load_png_5600_peak = %ld\n", pngPeak);
    return 0;
}
