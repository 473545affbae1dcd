#include "cli/census_mode.h"

#include "cli/console.h"
#include "cli/picture_colors.h"
#include "cli/png_sheet_stream.h"
#include "cli/sheet_stream.h"
#include "engine/census.h"
#include "engine/palette.h"
#include "pictures/picture_file.h"
#include "pictures/picture_tile.h"
#include "pictures/qt_color.h"
#include "pictures/tile_picture.h"
#include "pictures/timed_read.h"

#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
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

// The rows of the tile's visible pixels, most used first, and the count of the colors that get
// no row; a pixel with alpha 0 shows no color and is counted apart. A tile with no such pixel
// gets exactly the window's rows.
struct TileRows {
    std::vector<CensusRow> rows;
    qint64 otherCount = 0;
    qint64 transparentCount = 0;
};

TileRows tileRows(const QImage& stored)
{
    const Tile tile = topLeftTile(opaqueRgb32(stored));
    const QImage picture = stored.convertToFormat(QImage::Format_ARGB32);
    std::vector<ColorValue> visible;
    visible.reserve(TilePixels);
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            if (picture.valid(x, y) && qAlpha(picture.pixel(x, y)) == 0) {
                continue;
            }
            visible.push_back(tile.at(x, y));
        }
    }
    if (visible.size() == TilePixels) {
        const ColorCensus census = takeColorCensus(tile);
        return {census.rows, census.otherCount, 0};
    }
    TileRows counted{countEveryColor(visible), 0, TilePixels - static_cast<qint64>(visible.size())};
    while (counted.rows.size() > CensusRowsShown) {
        counted.otherCount += counted.rows.back().pixelCount;
        counted.rows.pop_back();
    }
    return counted;
}

void appendEnd(QByteArray& text, qint64 other, qint64 transparent, qint64 total)
{
    appendRow(text, other, "Other Colors");
    if (transparent > 0) {
        appendRow(text, transparent, "Transparent");
    }
    appendRow(text, total, "TOTAL");
}

QByteArray tileCensusText(const QImage& stored)
{
    const TileRows counted = tileRows(stored);
    QByteArray text;
    for (const CensusRow& row : counted.rows) {
        appendRow(text, row);
    }
    appendEnd(text, counted.otherCount, counted.transparentCount, TilePixels);
    return text;
}

QByteArray fullCensusText(const std::vector<CensusRow>& rows, qint64 transparent)
{
    QByteArray text;
    text.reserve(static_cast<qsizetype>(rows.size()) * 20 + 64);
    qint64 visible = 0;
    for (const CensusRow& row : rows) {
        appendRow(text, row);
        visible += row.pixelCount;
    }
    appendEnd(text, 0, transparent, visible + transparent);
    return text;
}

// The colors of the rows, in their order, as a palette file; a GIMP palette is named after the picture.
QByteArray paletteText(const std::vector<CensusRow>& rows, const CensusRequest& request, const QString& name)
{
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

// The text of every color counted, as rows or as a palette.
QByteArray everyColorText(const std::vector<CensusRow>& rows, qint64 transparent, const CensusRequest& request,
                          const QString& name)
{
    return request.format != CensusFormat::Rows ? paletteText(rows, request, name) : fullCensusText(rows, transparent);
}

QByteArray censusText(const QImage& picture, const CensusRequest& request, const QString& name)
{
    if (request.allColors) {
        const PictureColors colors = visiblePictureColors(picture);
        return everyColorText(countEveryColor(colors.visible), colors.transparent, request, name);
    }
    return request.format != CensusFormat::Rows ? paletteText(tileRows(picture).rows, request, name)
                                                : tileCensusText(picture);
}

// Every color of a sheet too big to be read whole, counted a band of rows at a time. Nothing
// when the file is no such sheet.
struct SheetCount {
    std::vector<CensusRow> rows;
    qint64 transparent = 0;
};
using SheetCountLoad = Result<SheetCount, PictureFault>;

// The tile of a sheet beyond the bounds of a picture read whole, its rows read down to the
// tile; nothing when the file is no such sheet.
std::optional<StoredLoad> sheetTile(const QString& name, TilePlace place)
{
    std::shared_ptr<SheetFile> bmp;
    std::shared_ptr<PngSheet> png;
    if (std::optional<SheetFile> opened = SheetFile::open(name, SheetStreaming::BeyondWholeRead)) {
        bmp = std::make_shared<SheetFile>(std::move(*opened));
    } else {
        PngSheet::Opened openedPng = PngSheet::open(name, PngSheet::Use::Count);
        if (!openedPng) {
            return StoredLoad(openedPng.fault());
        }
        if (!openedPng.value()) {
            return std::nullopt;
        }
        png = std::make_shared<PngSheet>(std::move(*openedPng.value()));
    }
    const QSize size = bmp ? bmp->size() : png->size();
    const QRect piece = tileRect(place) & QRect(QPoint(0, 0), size);
    if (piece.isEmpty()) {
        return StoredLoad(tileOutsideFault(name, place, size));
    }
    return TimedRead<StoredLoad>(name, [bmp, png, piece]() -> StoredLoad {
               const Result<QImage, PictureFault> image = bmp ? bmp->readPiece(piece) : png->readPiece(piece, ReadWatch::current());
               if (!image) {
                   return image.fault();
               }
               return StoredPicture{*image, bmp ? QByteArrayLiteral("bmp") : QByteArrayLiteral("png")};
           })
        .wait();
}

bool tooLargeToReadWhole(const StoredLoad& load)
{
    return !load && (load.fault().kind == PictureFaultKind::TooLarge || load.fault().kind == PictureFaultKind::PictureTooLarge);
}

std::optional<SheetCountLoad> countPngSheet(const QString& name)
{
    PngSheet::Opened opened = PngSheet::open(name, PngSheet::Use::Count);
    if (!opened) {
        return SheetCountLoad(opened.fault());
    }
    if (!opened.value()) {
        return std::nullopt;
    }
    // Shared with the read, which may outlive this call once it was given up.
    auto sheet = std::make_shared<PngSheet>(std::move(*opened.value()));
    return TimedRead<SheetCountLoad>(name, [sheet]() -> SheetCountLoad {
               EveryColorTally tally;
               const Result<std::int64_t, PictureFault> transparent = sheet->countColors(tally, ReadWatch::current());
               if (!transparent) {
                   return transparent.fault();
               }
               return SheetCount{tally.rows(), *transparent};
           })
        .wait();
}

std::optional<SheetCountLoad> countSheet(const QString& name)
{
    std::optional<SheetFile> opened = SheetFile::open(name, SheetStreaming::BeyondWholeRead);
    if (!opened) {
        return countPngSheet(name);
    }
    // Shared with the read, which may outlive this call once it was given up.
    auto sheet = std::make_shared<SheetFile>(std::move(*opened));
    return TimedRead<SheetCountLoad>(name, [name, sheet]() -> SheetCountLoad {
               EveryColorTally tally;
               if (!sheet->countColors(tally, ReadWatch::current())) {
                   return PictureFault{PictureFaultKind::ReadFailed, name, QString::fromLocal8Bit(std::strerror(errno))};
               }
               return SheetCount{tally.rows(), 0};
           })
        .wait();
}

// Several files are told apart as head(1) does it.
void printCensus(const CensusRequest& request, const QString& name, const QByteArray& census, bool& first)
{
    QByteArray text;
    if (request.files.size() > 1) {
        text = (first ? QByteArray() : QByteArray("\n")) + "==> " + terminalBytes(name) + " <==\n";
    }
    first = false;
    text += census;
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

}  // namespace

int runCensus(const CensusRequest& request)
{
    Console console;
    bool anyFailed = false;
    bool first = true;
    for (const QString& name : request.files) {
        if (std::optional<SheetCountLoad> sheet = request.allColors ? countSheet(name) : std::nullopt) {
            if (!*sheet) {
                console.error(loadFaultText(sheet->fault()));
                anyFailed = true;
                continue;
            }
            printCensus(request, name, everyColorText((*sheet)->rows, (*sheet)->transparent, request, name), first);
            continue;
        }
        // The rows need only the top-left tile, which a big picture gives far sooner than all of it.
        // Alpha kept: a pixel with alpha 0 is counted apart.
        StoredLoad load = TimedRead<StoredLoad>(name, [name, all = request.allColors, tile = request.tile] {
            return all ? readStoredPicture(name, PictureExtent::Whole) : readStoredTile(name, tile);
        }).wait();
        if (!request.allColors && tooLargeToReadWhole(load)) {
            load = sheetTile(name, request.tile).value_or(std::move(load));
        }
        if (!load) {
            console.error(loadFaultText(load.fault()));
            anyFailed = true;
            continue;
        }
        printCensus(request, name, censusText(recolorablePicture(load->picture), request, name), first);
    }
    std::fflush(stdout);
    return anyFailed ? 1 : 0;
}

}  // namespace tintora
