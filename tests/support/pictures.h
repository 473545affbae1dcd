#pragma once
// Pictures made from a color function, and their pixels read back as ColorValues.

#include "engine/color.h"

#include <QByteArray>
#include <QImage>

#include <functional>

namespace tintora::test {

// A picture of width x height whose pixel (x, y) is color(x, y).
QImage pictureOf(int width, int height, const std::function<ColorValue(int x, int y)>& color);
// The picture's pixel as a ColorValue.
ColorValue pixelOf(const QImage& picture, int x, int y);
// True when every pixel of the picture is the color.
bool allPixels(const QImage& image, ColorValue color);
// A progressive JPEG of width x height whose last scan is repeated until it has `scans` scans:
// each one costs a decoder a pass over the whole picture.
QByteArray jpegOfManyScans(int width, int height, int scans);

}  // namespace tintora::test
