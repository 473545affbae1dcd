#pragma once
// A written picture file read back and compared with the pixels it was meant to show.

#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tintora {

// The first `size` bytes of the open file, read through its descriptor from the start.
Result<QByteArray, PictureFault> readBack(int fd, qint64 size, const QString& name);

// The picture in a file's bytes as Tintora reads it: a BMP by our reader, a plain PNG as a
// whole load reads it, anything else by Qt's; a GIF's first frame. A null picture when the
// bytes give none.
QImage pictureInBytes(QByteArrayView bytes);

// A GIF entry that some frames take for transparent is recolored for the frames that show it,
// so a pixel that the first frame hides may hide another color once written. For a GIF, the
// expected picture with the colors that the written bytes hide where they hide them; every
// pixel shown is still held to it. Any other picture as it is.
QImage withHiddenColorsOf(QImage expected, QByteArrayView original, QByteArrayView written);

// True when the two show the same pixels: the same size, every pixel's alpha and, at the depth
// of the deeper of the two, its red, green and blue.
bool samePixels(const QImage& shown, const QImage& expected);

}  // namespace tintora
