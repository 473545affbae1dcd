#pragma once
// Tiles for the main-window tests: read back from surfaces and pictures; pictures written.

#include "engine/color.h"
#include "engine/tile.h"
#include "support/pictures.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tintora {
class PictureSurface;
}

namespace tintora::test {

// The 32x32 tile read from a surface's top-left corner.
Tile tileOf(const PictureSurface& surface);
// The 32x32 tile of a picture's top-left corner.
Tile tileOf(const QImage& picture);
// Writes the picture as a BMP (or by suffix, e.g. PNG) under name in the current directory.
void writePicture(const QImage& picture, const QString& name);

}  // namespace tintora::test
