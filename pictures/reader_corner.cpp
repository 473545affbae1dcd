/*
 * Reads a picture's top-left corner, asking the reader to clip when it reports a larger size and
 * supports clipping; otherwise the whole picture is decoded and cropped. A failed read returns the
 * null image.
 */
#include "pictures/reader_corner.h"

#include <QRect>

namespace tintora {

QImage readTopLeft(QImageReader& reader, QSize corner)
{
    const QSize size = reader.size();
    if (size.isValid() && !QRect(QPoint(0, 0), corner).contains(QRect(QPoint(0, 0), size))
        && reader.supportsOption(QImageIOHandler::ClipRect)) {
        reader.setClipRect(QRect(QPoint(0, 0), corner.boundedTo(size)));
    }
    const QImage picture = reader.read();
    if (picture.isNull() || (picture.width() <= corner.width() && picture.height() <= corner.height())) {
        return picture;
    }
    return picture.copy(QRect(QPoint(0, 0), corner.boundedTo(picture.size())));
}

}  // namespace tintora
