#pragma once
// Our own BMP writer: 24-bit, uncompressed, bottom-up.

#include <QByteArray>
#include <QImage>

namespace tintora {

// The whole BMP file of the picture (alpha ignored): BITMAPINFOHEADER, no palette, 96 dpi.
QByteArray encodeBmp24(const QImage& picture);

}  // namespace tintora
