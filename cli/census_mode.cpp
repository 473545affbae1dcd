#include "cli/census_mode.h"

#include "cli/console.h"
#include "cli/picture_colors.h"
#include "cli/read_time_limit.h"
#include "engine/census.h"
#include "pictures/picture_file.h"
#include "pictures/tile_picture.h"

#include <cstdio>

namespace tintora {
namespace {

QByteArray rowLine(qint64 count, const QByteArray& what)
{
    return QByteArray::number(count) + '\t' + what + '\n';
}

QByteArray colorText(ColorValue color)
{
    const ColorComponents c = splitColor(color);
    return QByteArray::number(c.red) + ',' + QByteArray::number(c.green) + ',' + QByteArray::number(c.blue);
}

// The rows as the window shows them for the top-left tile.
QByteArray tileCensusText(const QImage& picture)
{
    const ColorCensus census = takeColorCensus(topLeftTile(picture));
    QByteArray text;
    for (const CensusRow& row : census.rows) {
        text += rowLine(row.pixelCount, colorText(row.color));
    }
    text += rowLine(census.otherCount, "Other Colors");
    text += rowLine(TilePixels, "TOTAL");
    return text;
}

QByteArray fullCensusText(const QImage& picture)
{
    const std::vector<ColorValue> colors = pictureColors(picture);
    QByteArray text;
    for (const CensusRow& row : countEveryColor(colors)) {
        text += rowLine(row.pixelCount, colorText(row.color));
    }
    text += rowLine(0, "Other Colors");
    text += rowLine(static_cast<qint64>(colors.size()), "TOTAL");
    return text;
}

}  // namespace

int runCensus(const CensusRequest& request)
{
    Console console;
    bool anyFailed = false;
    bool first = true;
    for (const QString& name : request.files) {
        // The rows need only the top-left tile, which a big picture gives far sooner than all of it.
        const PictureExtent extent = request.allColors ? PictureExtent::Whole : PictureExtent::TopLeftTile;
        const PictureLoad load =
            readWithin<PictureLoad>(name, PictureReadTimeLimit, [name, extent] { return loadPictureFile(name, extent); });
        if (!load) {
            console.error(loadFaultText(load.fault()));
            anyFailed = true;
            continue;
        }
        QByteArray text;
        // Several files are told apart as head(1) does it.
        if (request.files.size() > 1) {
            text = (first ? QByteArray() : QByteArray("\n")) + "==> " + terminalBytes(name) + " <==\n";
        }
        first = false;
        text += request.allColors ? fullCensusText(*load) : tileCensusText(*load);
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    }
    std::fflush(stdout);
    const int status = anyFailed ? 1 : 0;
    endAtOnceIfReadsRun(status);
    return status;
}

}  // namespace tintora
