#pragma once
// The color table of a BMP file with 1 to 8 bits per pixel.

#include "bmp/bmp_header.h"

#include <QByteArrayView>
#include <QRgb>

#include <array>

namespace tintora::bmp {

// Always 256 entries: those the file does not give are black, so an index beyond the
// file's table shows black.
using Palette = std::array<QRgb, 256>;

// The entries a file gives: as many as the header names, bounded by the room before the pixel
// data and by 256; none above 8 bits a pixel.
int paletteEntryCount(const BmpHeader& header);

// Reads the entries the file gives.
Palette readPalette(QByteArrayView bytes, const BmpHeader& header);

}  // namespace tintora::bmp
