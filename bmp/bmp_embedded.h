#pragma once
// BMP files that only wrap a PNG or JPEG picture.

#include "bmp/bmp.h"
#include "bmp/bmp_header.h"

#include <QByteArrayView>

namespace tintora::bmp {

// Decodes the wrapped picture that starts at the pixel data offset.
BmpDecode decodeEmbedded(QByteArrayView bytes, const BmpHeader& header);

}  // namespace tintora::bmp
