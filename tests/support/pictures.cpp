#include "support/pictures.h"

#include "pictures/qt_color.h"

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
    return true;
}

}  // namespace tintora::test
