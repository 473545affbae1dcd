#pragma once
// A picture read through Qt's image readers, keeping only its top-left corner.

#include <QImage>
#include <QImageReader>
#include <QSize>

namespace tintora {

// The top-left `corner` of what the reader gives, or all of it where it is smaller. A reader
// that can clip decodes only the corner; the others decode everything, of which the corner is
// kept.
QImage readTopLeft(QImageReader& reader, QSize corner);

}  // namespace tintora
