// Painting a tile's 8x8 block into both block views, and the repaint that follows.

#include "bench/median_reporter.h"
#include "bench/window_application.h"
#include "engine/tile.h"
#include "platform/picture_surface.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using tintora::PictureSurface;

// Counts the paint events on their way to the widget it filters and passes them on, so the widget
// still paints.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

tintora::Tile manyColorTile()
{
    tintora::Tile tile;
    for (int x = 0; x < tintora::TileSize; ++x) {
        for (int y = 0; y < tintora::TileSize; ++y) {
            tile.at(x, y) = tintora::Tile::slotOf(x, y) * 16411;  // 1,024 distinct colors
        }
    }
    return tile;
}

// Runs the event loop until both surfaces have painted since the counters were read.
void waitUntilPainted(PaintCounter& a, PaintCounter& b)
{
    const int aBefore = a.paints;
    const int bBefore = b.paints;
    // processEvents does not wait for events, so this loop turns busily; the limit of 1000 turns
    // lets it return even when a surface never paints.
    for (int turn = 0; turn < 1000 && (a.paints == aBefore || b.paints == bBefore); ++turn) {
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come first, because the platform plugin is chosen while the QApplication is
    // constructed.
    tintora::bench::preferOffscreen();
    QApplication app(argc, argv);

    QWidget window;
    window.resize(552, 573);
    PictureSurface oldTiles(&window);
    PictureSurface newTiles(&window);
    oldTiles.setGeometry(8, 307, 260, 260);
    newTiles.setGeometry(280, 307, 260, 260);
    PaintCounter oldPaints;
    PaintCounter newPaints;
    // Installed before the window is shown, so that no paint goes uncounted.
    oldTiles.installEventFilter(&oldPaints);
    newTiles.installEventFilter(&newPaints);
    window.show();
    oldTiles.setBackground(tintora::GreyBackground);
    newTiles.setBackground(tintora::GreyBackground);
    // Lets the first paints pass here, outside the timed loop.
    waitUntilPainted(oldPaints, newPaints);

    const tintora::Tile tile = manyColorTile();
    // The body runs only inside runBenchmarksForMedians and captures by reference, so the tile,
    // surfaces and counters have to live until that returns.
    benchmark::RegisterBenchmark("surfaces_131072", [&](benchmark::State& state) {
        for (auto _ : state) {
            tintora::paintTileBlock(tile, oldTiles, newTiles);
            // Makes an iteration last until both surfaces have repainted, not just until the call
            // returns.
            waitUntilPainted(oldPaints, newPaints);
        }
    });

    const std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    const auto found = medians.find("surfaces_131072");
    // A benchmark filtered out on the command line has no entry and prints as 0.00.
    const double ns = found == medians.end() ? 0.0 : found->second;
    std::printf("ms surfaces_131072 = %.2f\n", ns / 1e6);
    return 0;
}
