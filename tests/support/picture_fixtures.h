#pragma once
// Small PNG and GIF files built chunk by chunk and block by block, with the chunks and blocks
// an artist's tool leaves in them.

#include "engine/conversion.h"

#include <QByteArray>
#include <QImage>

#include <span>
#include <vector>

namespace tintora::test {

// An indexed PNG of `depth` bits (1, 2, 4 or 8), 7 x 3 pixels, pixel (x, y) showing entry
// (x + y) % colors.size(). Entry 0 is transparent in tRNS; gAMA, pHYs, tEXt, two IDATs and
// tIME sit around the palette.
QByteArray indexedPng(int depth, const std::vector<ColorValue>& colors);

// A grey PNG of `depth` bits (1, 2, 4, 8 or 16) and one row of `samples`, whose tRNS names the
// grey `key` transparent and whose bKGD names `background`.
QByteArray greyPngWithKey(int depth, const std::vector<int>& samples, int key, int background);

// A GIF89a of 4 x 2 pixels in two frames: the first uses the global table and shows entry 0 as
// transparent, the second has a local table and shows entry 1 as transparent. A looping
// application extension and a comment sit between them. Pixel (x, y) is entry (x + y) % 4.
QByteArray twoFrameGif(const std::vector<ColorValue>& global, const std::vector<ColorValue>& local);

// The same GIF, but with both frames showing the global table: the first shows entry 0 as
// transparent, the second entry 1.
QByteArray twoFrameGifSharingItsTable(const std::vector<ColorValue>& global);

// The PNG that Qt writes for the picture, with gAMA and iTXt before the pixel data, pHYs and
// tEXt between two IDATs' worth, and tIME after them.
QByteArray pngWithAncillaryChunks(const QImage& picture);

// The picture as the rules should leave it: each pixel with alpha above 0 compared on its 8-bit
// R, G and B and given its new color (16 bits a channel: the new color at full depth), alpha kept.
QImage recoloredVisible(QImage picture, std::span<const ConversionRule> rules);

}  // namespace tintora::test
