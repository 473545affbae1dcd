#pragma once
// Run-length encoded BMP pixel data: RLE8, RLE4 and the 24-bit OS/2 variant.

#include "bmp/bmp_fault.h"
#include "bmp/bmp_header.h"
#include "bmp/bmp_palette.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace tintora::bmp {

// Walks the stream of a picture of `size`, painting the pixels that fall in the RGB32 image, its
// top-left corner, which the caller has filled with the color of pixels the stream leaves out.
// Fails when the stream is unusable anywhere, inside the corner or not.
Check decodeRle(QByteArrayView stream, Compression kind, const Palette& palette, QSize size, QImage& image);

}  // namespace tintora::bmp
