/*
 * Cuts one tile out of a picture file, reading only the top-left corner that reaches to the tile's
 * far edges. The corner is then cropped to the tile, which may be partial at the right or bottom
 * edge. A tile beyond the picture becomes a fault that names the picture's size in tiles, and
 * finding that size can take a second, whole read.
 */
#include "pictures/picture_tile.h"

#include "engine/tile.h"
#include "pictures/qt_color.h"

#include <algorithm>
#include <limits>

namespace tintora {

namespace {

// The edges are computed in 64 bits, since a large column or row times TileSize would overflow an
// int.
int clampedSide(qint64 side)
{
    return static_cast<int>(std::min<qint64>(side, std::numeric_limits<int>::max()));
}

// The corner of the picture that holds the whole tile.
QSize cornerTo(TilePlace place)
{
    return {clampedSide((qint64{place.column} + 1) * TileSize), clampedSide((qint64{place.row} + 1) * TileSize)};
}

// Column and row count from zero but the size is a count, so a picture of 4 x 4 tiles ends at
// column 3.
QString outsideDetail(TilePlace place, QSize size)
{
    const QSize tiles = tileCount(size);
    return QStringLiteral("at column %1, row %2: the picture is %3 x %4 tiles")
        .arg(place.column)
        .arg(place.row)
        .arg(tiles.width())
        .arg(tiles.height());
}

}  // namespace

QRect tileRect(TilePlace place)
{
    const QSize corner = cornerTo(place);
    return QRect(QPoint(corner.width() - TileSize, corner.height() - TileSize), QSize(TileSize, TileSize));
}

QSize tileCount(QSize size)
{
    // Rounds up, so a partial tile counts: with 32-pixel tiles, a width of 33 gives (33 + 31) / 32
    // = 2.
    return {(size.width() + TileSize - 1) / TileSize, (size.height() + TileSize - 1) / TileSize};
}

StoredLoad readStoredTile(const QString& name, TilePlace place)
{
    const QSize corner = cornerTo(place);
    const StoredLoad read = readStoredCorner(name, corner);
    if (!read) {
        return read;
    }
    const QImage& picture = read->picture;
    // In a picture 100 pixels wide, column 3 spans 96 to 127 and is cut to the 4 pixels that
    // exist.
    const QRect piece = tileRect(place) & picture.rect();
    if (!piece.isEmpty()) {
        return piece == picture.rect() ? *read : StoredLoad(StoredPicture{picture.copy(piece), read->format});
    }
    // A side the corner reached may run on; only the whole picture tells how far.
    QSize size = picture.size();
    // With 40 x 500 pixels and column 3, row 0, the 128 x 32 corner yields 40 x 32. The height was
    // cut by the corner, so the whole picture is loaded to report 2 x 16 tiles, not 2 x 1.
    if (size.width() >= corner.width() || size.height() >= corner.height()) {
        const PictureLoad whole = loadPictureFile(name, PictureExtent::Whole);
        if (!whole) {
            return whole.fault();
        }
        size = whole->size();
    }
    return tileOutsideFault(name, place, size);
}

PictureFault tileOutsideFault(const QString& name, TilePlace place, QSize size)
{
    return PictureFault{PictureFaultKind::TileOutside, name, outsideDetail(place, size)};
}

PictureLoad loadPictureTile(const QString& name, TilePlace place)
{
    const StoredLoad read = readStoredTile(name, place);
    if (!read) {
        return read.fault();
    }
    return opaqueRgb32(read->picture);
}

}  // namespace tintora
