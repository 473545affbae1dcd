#pragma once
// The top-left corner of a PNG picture, read row by row so that its cost is the corner's.

#include "engine/result.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

namespace tintora {

// The top-left `corner` of the PNG (all of it where it is smaller) as Format_RGB32 with the
// colors Qt's PNG reader gives, alpha dropped; or why the bytes give no picture. A picture stored
// row after row is decoded only as far as the corner reaches, its remaining chunks checked to be
// all there; an interlaced one is decoded through, keeping only the corner's rows.
Result<QImage, QString> readPngTopLeft(QByteArrayView bytes, QSize corner);

}  // namespace tintora
