#include "sheet_view/sheet_render.h"

#include "pictures/qt_color.h"

#include <cstring>
#include <vector>

namespace tintora {

namespace {

// The source pixels as the engine's colors, row after row.
std::vector<ColorValue> sourceColors(const QImage& picture, const SheetPart& part)
{
    const QRect& source = part.source;
    std::vector<ColorValue> colors(static_cast<std::size_t>(source.width()) * source.height(), GreyBackground);
    const int lastRow = std::min(source.bottom(), part.rowsReady - 1);
    for (int y = source.top(); y <= lastRow; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + source.left();
        ColorValue* out = colors.data() + static_cast<std::size_t>(y - source.top()) * source.width();
        for (int x = 0; x < source.width(); ++x) {
            out[x] = fromQRgb(line[x]);
        }
    }
    return colors;
}

void scaleInto(QImage& image, const std::vector<ColorValue>& colors, int width, int zoom)
{
    const int height = static_cast<int>(colors.size()) / std::max(width, 1);
    for (int y = 0; y < height; ++y) {
        auto* first = reinterpret_cast<QRgb*>(image.scanLine(y * zoom));
        const ColorValue* row = colors.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = toQRgb(row[x]);
            for (int k = 0; k < zoom; ++k) {
                first[x * zoom + k] = rgb;
            }
        }
        for (int k = 1; k < zoom; ++k) {
            std::memcpy(image.scanLine(y * zoom + k), first, static_cast<std::size_t>(width) * zoom * sizeof(QRgb));
        }
    }
}

// Dark on light pixels, light on dark ones, so the line shows on any color.
QRgb outlineOver(QRgb under)
{
    return qGray(under) >= 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

// Sets one image pixel to the outline over the color the rules left there, so a pixel plotted
// twice keeps one outline color.
void plot(QImage& image, const std::vector<ColorValue>& after, int width, int zoom, int x, int y)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
        const ColorValue under = after[static_cast<std::size_t>(y / zoom) * width + x / zoom];
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = outlineOver(toQRgb(under));
    }
}

// Each edge between a changed pixel and an unchanged one is drawn on the unchanged side, so the
// changed pixels themselves stay as the rules made them.
void outlineChanged(QImage& image, const std::vector<ColorValue>& before, const std::vector<ColorValue>& after,
                    int width, int zoom)
{
    const int height = static_cast<int>(before.size()) / std::max(width, 1);
    const auto changed = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        return before[i] != after[i];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!changed(x, y)) {
                continue;
            }
            const auto at = [&](int px, int py) { plot(image, after, width, zoom, px, py); };
            for (int k = 0; k < zoom; ++k) {
                if (!changed(x - 1, y)) at(x * zoom - 1, y * zoom + k);
                if (!changed(x + 1, y)) at((x + 1) * zoom, y * zoom + k);
                if (!changed(x, y - 1)) at(x * zoom + k, y * zoom - 1);
                if (!changed(x, y + 1)) at(x * zoom + k, (y + 1) * zoom);
            }
        }
    }
}

}  // namespace

QImage renderSheetPart(const QImage& picture, const SheetPart& part)
{
    const QRect source = part.source & picture.rect();
    QImage image(source.size() * part.zoom, QImage::Format_RGB32);
    if (source.isEmpty() || image.isNull()) {
        return image;
    }
    const SheetPart clipped{source, part.zoom, part.rowsReady, part.rules, part.outlineChanged};
    const std::vector<ColorValue> before = sourceColors(picture, clipped);
    if (part.rules.empty()) {
        scaleInto(image, before, source.width(), part.zoom);
        return image;
    }
    std::vector<ColorValue> after = before;
    convertColors(after, part.rules);
    scaleInto(image, after, source.width(), part.zoom);
    if (part.outlineChanged) {
        outlineChanged(image, before, after, source.width(), part.zoom);
    }
    return image;
}

}  // namespace tintora
