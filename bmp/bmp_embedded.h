#pragma once
// BMP files that only wrap a PNG or JPEG picture.

#include "bmp/bmp.h"
#include "bmp/bmp_header.h"

#include <QByteArrayView>
#include <QSize>

namespace tintora::bmp {

// Decodes the top-left corner of the wrapped picture that starts at the pixel data offset.
BmpDecode decodeEmbedded(QByteArrayView bytes, const BmpHeader& header, QSize corner);

}  // namespace tintora::bmp
