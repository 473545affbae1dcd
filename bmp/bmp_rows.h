#pragma once
// Uncompressed BMP pixel rows at every bit depth.

#include "bmp/bmp_header.h"
#include "bmp/bmp_palette.h"

#include <QByteArrayView>
#include <QImage>

#include <cstdint>

namespace tintora::bmp {

// Bytes one stored row takes, its padding to 4 bytes included.
std::int64_t rowStride(std::int32_t width, int bitCount);

// Bytes the uncompressed pixel data needs; the last row's padding may be missing.
std::int64_t uncompressedDataSize(const BmpHeader& header);

// Fills the RGB32 image, the picture's top-left corner or all of it, reading only the rows and
// columns it holds; the caller has checked that the data is all there.
void decodeUncompressed(QByteArrayView bytes, const BmpHeader& header, const Palette& palette,
                        QImage& image);

}  // namespace tintora::bmp
