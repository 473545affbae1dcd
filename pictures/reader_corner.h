#pragma once
// The top-left corner of what one of Qt's image readers gives.

#include <QImage>
#include <QImageReader>
#include <QSize>

namespace tintora {

// The top-left `corner` of the reader's picture, or all of it where it is smaller. A reader that
// can clip decodes only the corner; the others decode everything, of which the corner is kept.
QImage readTopLeft(QImageReader& reader, QSize corner);

}  // namespace tintora
