#include "cli/census_mode.h"

#include "cli/console.h"
#include "cli/picture_colors.h"
#include "engine/census.h"
#include "engine/palette.h"
#include "pictures/picture_file.h"
#include "pictures/tile_picture.h"
#include "pictures/timed_read.h"

#include <QFileInfo>

#include <charconv>
#include <cstdio>

namespace tintora {
namespace {

void appendNumber(QByteArray& text, qint64 number)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end - digits);
}

// A row as "COUNT<tab>WHAT<newline>". Built from digits, not from QByteArray::number, so
// that a picture of a million colors prints its rows in milliseconds.
void appendRow(QByteArray& text, qint64 count, const char* what)
{
    appendNumber(text, count);
    text.append('\t').append(what).append('\n');
}

void appendRow(QByteArray& text, const CensusRow& row)
{
    const ColorComponents c = splitColor(row.color);
    appendNumber(text, row.pixelCount);
    text.append('\t');
    appendNumber(text, c.red);
    text.append(',');
    appendNumber(text, c.green);
    text.append(',');
    appendNumber(text, c.blue);
    text.append('\n');
}

// The rows as the window shows them for the tile.
QByteArray tileCensusText(const QImage& picture)
{
    const ColorCensus census = takeColorCensus(topLeftTile(picture));
    QByteArray text;
    for (const CensusRow& row : census.rows) {
        appendRow(text, row);
    }
    appendRow(text, census.otherCount, "Other Colors");
    appendRow(text, TilePixels, "TOTAL");
    return text;
}

QByteArray fullCensusText(const QImage& picture)
{
    const std::vector<ColorValue> colors = pictureColors(picture);
    const std::vector<CensusRow> rows = countEveryColor(colors);
    QByteArray text;
    text.reserve(static_cast<qsizetype>(rows.size()) * 20 + 64);
    for (const CensusRow& row : rows) {
        appendRow(text, row);
    }
    appendRow(text, 0, "Other Colors");
    appendRow(text, static_cast<qint64>(colors.size()), "TOTAL");
    return text;
}

// The colors of the rows, in their order, as a palette file; a GIMP palette is named after the picture.
QByteArray paletteText(const QImage& picture, const CensusRequest& request, const QString& name)
{
    const std::vector<CensusRow> rows =
        request.allColors ? countEveryColor(pictureColors(picture)) : takeColorCensus(topLeftTile(picture)).rows;
    Palette colors;
    colors.reserve(rows.size());
    for (const CensusRow& row : rows) {
        colors.push_back(row.color);
    }
    const std::string text = request.format == CensusFormat::Gimp
                                 ? gimpPaletteText(QFileInfo(name).completeBaseName().toStdString(), colors)
                                 : hexPaletteText(colors);
    return QByteArray::fromStdString(text);
}

QByteArray censusText(const QImage& picture, const CensusRequest& request, const QString& name)
{
    if (request.format != CensusFormat::Rows) {
        return paletteText(picture, request, name);
    }
    return request.allColors ? fullCensusText(picture) : tileCensusText(picture);
}

}  // namespace

int runCensus(const CensusRequest& request)
{
    Console console;
    bool anyFailed = false;
    bool first = true;
    for (const QString& name : request.files) {
        // The rows need only the top-left tile, which a big picture gives far sooner than all of it.
        const PictureLoad load = TimedRead<PictureLoad>(name, [name, all = request.allColors, tile = request.tile] {
            return all ? loadPictureFile(name, PictureExtent::Whole) : loadPictureTile(name, tile);
        }).wait();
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
        text += censusText(*load, request, name);
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    }
    std::fflush(stdout);
    return anyFailed ? 1 : 0;
}

}  // namespace tintora
