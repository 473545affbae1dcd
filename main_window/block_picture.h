#pragma once
// A tile's 8x8 block as one picture, so a block view takes it in a single call
// instead of 65,536 single-pixel writes.

#include "engine/tile.h"

#include <QImage>

namespace tintora {

// The 256x256 TileBlock of the tile, painted by paintTileBlock; Format_RGB32.
QImage blockPicture(const Tile& tile);

}  // namespace tintora
