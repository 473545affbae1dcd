#pragma once
// Any 32x32 tile of a picture, counted in columns and rows of tiles from the top left.

#include "pictures/picture_file.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace tintora {

struct TilePlace {
    int column = 0;
    int row = 0;
    friend bool operator==(const TilePlace&, const TilePlace&) = default;
};

// The tile's pixels within a picture's coordinates; its top-left pixel is (32 x column, 32 x row).
QRect tileRect(TilePlace place);

// How many tiles a picture of `size` spans each way, a tile cut by the edge included.
QSize tileCount(QSize size);

// The tile's pixels as Format_RGB32: 32x32, or less where the tile runs past the picture's edge,
// which a tile surface then shows over GreyBackground as it shows a small picture. A tile wholly
// outside the picture is a TileOutside fault that names the picture's size in tiles. Decodes only
// the picture's corner down to the tile, as the tile loader decodes the top-left tile.
PictureLoad loadPictureTile(const QString& name, TilePlace place);

// The fault of a tile wholly outside a picture of `size`.
PictureFault tileOutsideFault(const QString& name, TilePlace place, QSize size);

// The same tile as its file holds it, alpha and palette kept.
StoredLoad readStoredTile(const QString& name, TilePlace place);

}  // namespace tintora
