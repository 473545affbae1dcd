#pragma once
// Our own BMP codec: every pixel keeps its exact color. The one header the rest of Tintora uses.

#include "engine/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

class QImageReader;

namespace tintora {

enum class BmpFaultKind {
    NotBmp,       // the bytes do not start like a BMP file
    Damaged,      // a BMP file whose headers or pixel data do not hold together
    Unsupported,  // a sound BMP file of a kind this reader does not show
    TooLarge,     // more pixels than a picture may have here
};

// The most pixels a decoded picture may have: 256 MB of RGB32, and never more than Qt would
// allocate for a picture of another format.
std::int64_t maxPicturePixels();

struct BmpFault {
    BmpFaultKind kind = BmpFaultKind::Damaged;
    QString detail;  // what exactly, e.g. "the file is cut short" or "compression (Huffman 1D)"
};

// Format_RGB32, or why the bytes give no picture.
using BmpDecode = Result<QImage, BmpFault>;

// True when the bytes start like a BMP file ("BM").
bool looksLikeBmp(QByteArrayView bytes);

// Decodes a whole BMP file held in memory. Never allocates from an unchecked size.
BmpDecode decodeBmp(QByteArrayView bytes);

// The top-left `corner` of the picture, or all of it where it is smaller: the same pixels and
// the same faults as decodeBmp, with the cost of the kept pixels. Uncompressed rows outside the
// corner are never read; a compressed stream is walked to its end but keeps only the corner.
BmpDecode decodeBmpTopLeft(QByteArrayView bytes, QSize corner);

// The whole BMP file of the picture (alpha ignored): 24-bit, uncompressed, bottom-up,
// BITMAPINFOHEADER, no palette, 96 dpi.
QByteArray encodeBmp24(const QImage& picture);

// The top-left `corner` of what a Qt image reader gives, or all of it where it is smaller; for
// the PNG and JPEG pictures a BMP file may wrap, and for the formats Qt reads itself. A reader
// that can clip decodes only the corner; the others decode everything, of which the corner is kept.
QImage readTopLeft(QImageReader& reader, QSize corner);

}  // namespace tintora
