#pragma once
// Small PNG and GIF files built chunk by chunk and block by block, with the chunks and blocks
// an artist's tool leaves in them.

#include "engine/color.h"

#include <QByteArray>

#include <vector>

namespace tintora::test {

// An indexed PNG of `depth` bits (1, 2, 4 or 8), 7 x 3 pixels, pixel (x, y) showing entry
// (x + y) % colors.size(). Entry 0 is transparent in tRNS; gAMA, pHYs, tEXt, two IDATs and
// tIME sit around the palette.
QByteArray indexedPng(int depth, const std::vector<ColorValue>& colors);

// A GIF89a of 4 x 2 pixels in two frames: the first uses the global table and shows entry 0 as
// transparent, the second has a local table and shows entry 1 as transparent. A looping
// application extension and a comment sit between them. Pixel (x, y) is entry (x + y) % 4.
QByteArray twoFrameGif(const std::vector<ColorValue>& global, const std::vector<ColorValue>& local);

}  // namespace tintora::test
