/*
 * Lists a picture's colors and alphas in the same row order, so one index names the same pixel in
 * both lists.
 */
#include "cli/learned_pixels.h"

#include "cli/picture_colors.h"

namespace tintora {

LearnedPixels learnedPixels(const QImage& picture)
{
    LearnedPixels pixels{picture.width(), picture.height(), pictureColors(recolorablePicture(picture)), {}};
    if (!picture.hasAlphaChannel()) {
        return pixels;
    }
    // At one 32-bit QRgb a pixel, a deeper alpha is reduced to 8 bits here.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    pixels.alpha.reserve(pixels.colors.size());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            pixels.alpha.push_back(static_cast<std::uint8_t>(qAlpha(line[x])));
        }
    }
    return pixels;
}

}  // namespace tintora
