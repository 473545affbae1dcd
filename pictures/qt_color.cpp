#include "pictures/qt_color.h"

namespace tintora {

QImage opaqueRgb32(const QImage& picture)
{
    if (picture.isNull()) {
        return {};
    }
    if (!picture.hasAlphaChannel()) {
        return picture.convertToFormat(QImage::Format_RGB32);
    }
    // Qt's own conversion to RGB32 would composite; force the alpha byte opaque instead.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] |= 0xFF000000u;
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace tintora
