#pragma once
// The tile the window takes from a picture.

#include "engine/tile.h"

#include <QImage>

namespace tintora {

// The picture's top-left 32x32 pixels, GreyBackground where the picture does not reach.
Tile topLeftTile(const QImage& picture);

}  // namespace tintora
