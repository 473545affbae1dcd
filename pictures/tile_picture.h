#pragma once
// The one bridge between tiles and pictures: a tile read from or written to a surface, the
// tile of a picture file, and a tile's 8x8 block as one picture.

#include "engine/tile.h"

#include <QImage>

namespace tintora {

// The top-left 32x32 pixels of any surface with readPixel(x, y), column by column.
template <typename Surface>
Tile readTile(const Surface& surface)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = surface.readPixel(x, y);
        }
    }
    return tile;
}

// Sets the top-left 32x32 pixels of any surface with setPixel(x, y, color), column by column.
template <typename Surface>
void writeTile(Surface& surface, const Tile& tile)
{
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            surface.setPixel(x, y, tile.at(x, y));
        }
    }
}

// The top-left tile of a picture, GreyBackground where the picture does not reach: what a
// freshly loaded picOutput shows.
Tile topLeftTile(const QImage& picture);

// The tile as a 32x32 Format_RGB32 picture.
QImage tilePicture(const Tile& tile);

// The 256x256 TileBlock of the tile, painted by paintTileBlock; Format_RGB32. A block view
// takes it in one call instead of 65,536 single-pixel writes.
QImage blockPicture(const Tile& tile);

}  // namespace tintora
