/*
 * Cuts the wrapped PNG or JPEG out of the file and has Qt read its top-left corner as RGB32.
 */
#include "bmp/bmp_embedded.h"

#include "bmp/bmp_fault.h"

#include <QBuffer>
#include <QImageReader>

namespace tintora::bmp {

BmpDecode decodeEmbedded(QByteArrayView bytes, const BmpHeader& header, QSize corner)
{
    const bool png = header.compression == Compression::Png;
    QByteArrayView data = bytes.sliced(header.pixelOffset);
    // An imageSize of 0, or one larger than what is left, keeps everything up to the end of the
    // file.
    if (header.imageSize != 0 && header.imageSize < data.size()) {
        data = data.first(header.imageSize);
    }
    // QBuffer only points at this array, so it must outlive the reader.
    QByteArray copy = data.toByteArray();
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, png ? "png" : "jpeg");
    // Checked before decoding; an unknown size, -1 x -1, multiplies to 1 and is left for the read
    // to judge.
    if (const QSize size = reader.size(); qint64{size.width()} * size.height() > maxPicturePixels()) {
        return tooLarge(size.width(), size.height());
    }
    const QImage picture = readTopLeft(reader, corner);
    if (picture.isNull()) {
        return damaged(png ? QStringLiteral("the embedded PNG picture cannot be read")
                           : QStringLiteral("the embedded JPEG picture cannot be read"));
    }
    // Straight alpha is dropped, never blended: a pixel's color is its RGB.
    return picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
}

}  // namespace tintora::bmp
