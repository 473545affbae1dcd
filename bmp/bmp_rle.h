#pragma once
// Run-length encoded BMP pixel data: RLE8, RLE4 and the 24-bit OS/2 variant.

#include "bmp/bmp_fault.h"
#include "bmp/bmp_header.h"
#include "bmp/bmp_palette.h"

#include <QByteArrayView>
#include <QImage>

namespace tintora::bmp {

// Paints the stream into the bottom-up RGB32 image, which the caller has filled with the
// color of pixels the stream leaves out. Fails when the stream is unusable.
Check decodeRle(QByteArrayView stream, Compression kind, const Palette& palette, QImage& image);

}  // namespace tintora::bmp
