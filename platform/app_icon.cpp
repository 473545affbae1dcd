/*
 * Turns palette-indexed pixel tables built into the program into one icon holding a pixmap for
 * each size.
 */
#include "platform/app_icon.h"

#include <QImage>
#include <QPixmap>

namespace tintora {

namespace {

#include "platform/icons/icon_pixels.inc"

QPixmap iconPixmap(const unsigned char* pixels, int size)
{
    QImage image(pixels, size, size, size, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(std::begin(IconPalette), std::end(IconPalette)));
    // The image only borrows the table's bytes; this conversion gives the pixmap pixels of its
    // own.
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

QIcon appIcon()
{
    QIcon icon;
    icon.addPixmap(iconPixmap(IconPixels16, 16));
    icon.addPixmap(iconPixmap(IconPixels32, 32));
    icon.addPixmap(iconPixmap(IconPixels48, 48));
    return icon;
}

}  // namespace tintora
