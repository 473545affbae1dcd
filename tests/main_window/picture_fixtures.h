#pragma once
// Pictures and tiles for the main-window tests: made from a color function, read back, written.

#include "engine/color.h"
#include "engine/tile.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tintora {
class PictureSurface;
}

namespace tintora::test {

// A picture of width x height whose pixel (x, y) is color(x, y).
QImage pictureOf(int width, int height, const std::function<ColorValue(int x, int y)>& color);
// The picture's pixel as a ColorValue.
ColorValue pixelOf(const QImage& picture, int x, int y);
// The 32x32 tile read from a surface's top-left corner.
Tile tileOf(const PictureSurface& surface);
// The 32x32 tile of a picture's top-left corner.
Tile tileOf(const QImage& picture);
// Writes the picture as a BMP (or by suffix, e.g. PNG) under name in the current directory.
void writePicture(const QImage& picture, const QString& name);

}  // namespace tintora::test
