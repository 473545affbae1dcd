#pragma once
// Our own BMP reader: every pixel keeps its exact color.

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tintora {

struct BmpDecodeResult {
    QImage image;    // Format_RGB32; null when reason is set
    QString reason;  // why the bytes give no picture, e.g. "damaged: the pixel data is cut short"
};

// True when the bytes start like a BMP file ("BM").
bool looksLikeBmp(QByteArrayView bytes);

// Decodes a whole BMP file held in memory. Never allocates from an unchecked size.
BmpDecodeResult decodeBmp(QByteArrayView bytes);

}  // namespace tintora
