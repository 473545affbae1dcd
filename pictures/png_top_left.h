#pragma once
// The top-left corner of a PNG picture, read row by row so that its cost is the corner's; and a
// whole one, row by row into memory its caller gives.

#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace tintora {

enum class PngFaultKind {
    Damaged,      // detail: what is wrong, as libpng says it
    TooLarge,     // detail: the picture's size, e.g. "100000 x 100000 pixels"
    OutOfMemory,
    SinkRefused,  // the sink of readPngRows would not take the picture's size
};

struct PngFault {
    PngFaultKind kind = PngFaultKind::Damaged;
    QString detail;
};

// The fault of the picture file `name` whose PNG gave `fault`.
PictureFault pictureFault(const PngFault& fault, const QString& name);

// The top-left `corner` of the PNG (all of it where it is smaller) as Format_ARGB32 with the
// colors and resolution Qt's PNG reader gives, and its color space where that is sRGB, each
// pixel's stored RGB kept whatever its alpha; or why the bytes give no picture. A picture
// stored row after row is decoded only as far as the corner reaches, its remaining chunks
// checked to be all there; an interlaced one is decoded through, keeping only the corner's rows.
Result<QImage, PngFault> readPngTopLeft(QByteArrayView bytes, QSize corner);

// A small PNG of 8-bit truecolor pixels stored row after row, with no chunks but those of its
// pixels, resolution and sRGB color space, as Qt's reader gives it: Format_ARGB32 with alpha,
// else Format_RGB32. Nothing for any other PNG, or one that does not decode whole, which are
// Qt's to read and to say what is wrong with.
std::optional<QImage> readPlainPng(QByteArrayView bytes);

// A 16-bit RGB PNG with a transparent color (tRNS), whole, as Format_RGBA64: Qt 6.4's reader
// takes its pixels for four samples each and so misplaces them. Nothing for any other PNG.
std::optional<Result<QImage, PngFault>> readKeyedDeepPng(QByteArrayView bytes);

// Where readPngRows puts a picture. `allocate` gets the picture's size and gives the first row
// of Format_ARGB32 lines, `stride` bytes apart, or nullptr to refuse that size; `rowsDone` hears
// how many rows from the top are final, and stops the decode by answering false.
struct PngRowSink {
    std::function<unsigned char*(QSize size, qsizetype* stride)> allocate;
    std::function<bool(int rows)> rowsDone;
};

// Decodes the whole PNG into the sink with readPngTopLeft's colors, a band of rows at a time;
// or why the bytes give no picture. A file cut short is refused before any row is decoded.
Result<void, PngFault> readPngRows(QByteArrayView bytes, const PngRowSink& sink);

}  // namespace tintora
