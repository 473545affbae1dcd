#pragma once
// BMP files that only wrap a PNG or JPEG picture.

#include "platform/bmp_decoder.h"
#include "platform/bmp_header.h"

#include <QByteArrayView>

namespace tintora::bmp {

// Decodes the wrapped picture that starts at the pixel data offset.
BmpDecodeResult decodeEmbedded(QByteArrayView bytes, const BmpHeader& header);

}  // namespace tintora::bmp
