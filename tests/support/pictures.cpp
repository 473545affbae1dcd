/*
 * Makes opaque pictures from a color function, reads their pixels back as ColorValues, and
 * lengthens a progressive JPEG by repeating its last scan.
 */
#include "support/pictures.h"

#include "pictures/qt_color.h"

#include <QBuffer>
#include <QImageWriter>

namespace tintora::test {

QImage pictureOf(int width, int height, const std::function<ColorValue(int x, int y)>& color)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, toQRgb(color(x, y)));
        }
    }
    return picture;
}

ColorValue pixelOf(const QImage& picture, int x, int y)
{
    return fromQRgb(picture.pixel(x, y));
}

bool allPixels(const QImage& image, ColorValue color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixelOf(image, x, y) != color) {
                return false;
            }
        }
    }
    // An image without pixels also ends here and gives true.
    return true;
}

QByteArray jpegOfManyScans(int width, int height, int scans)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(pictureOf(width, height, [](int x, int y) { return makeColor(x / 8 % 256, y / 8 % 256, 128); }));
    const QByteArray jpeg = buffer.data();
    // Marker bytes never occur inside entropy-coded data, so each of these starts a scan.
    const QByteArray startOfScan("\xFF\xDA", 2);
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const qsizetype last = jpeg.lastIndexOf(startOfScan);
    // Runs from the last scan's start marker up to the end-of-image marker, so copies can be
    // placed one after another.
    const QByteArray lastScan = jpeg.mid(last, end - last);
    QByteArray many = jpeg.left(end);
    // Counting starts from the scans already there: with 10 in the file and 100 asked for, 90
    // copies are added. A file that has enough gets none.
    for (qsizetype n = jpeg.count(startOfScan); n < scans; ++n) {
        many += lastScan;
    }
    // The end marker goes back on behind the copies.
    return many + jpeg.mid(end);
}

}  // namespace tintora::test
