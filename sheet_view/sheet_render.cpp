#include "sheet_view/sheet_render.h"

#include "pictures/qt_color.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tintora {

namespace {

// The source pixels as the engine's colors, row after row, into `colors`, which keeps its memory
// from one drawing to the next.
void sourceColors(const QImage& picture, const SheetPart& part, std::vector<ColorValue>& colors)
{
    const QRect& source = part.source;
    colors.assign(static_cast<std::size_t>(source.width()) * source.height(), GreyBackground);
    const int lastRow = std::min(source.bottom(), part.rowsReady - 1);
    for (int y = source.top(); y <= lastRow; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + source.left();
        ColorValue* out = colors.data() + static_cast<std::size_t>(y - source.top()) * source.width();
        for (int x = 0; x < source.width(); ++x) {
            out[x] = fromQRgb(line[x]);
        }
    }
}

// The picture as it is, shown 1:1: its rows copied as they are.
void copyRows(QImage& image, const QImage& picture, const SheetPart& part)
{
    const QRect& source = part.source;
    const auto rowBytes = static_cast<std::size_t>(source.width()) * sizeof(QRgb);
    for (int y = source.top(); y <= source.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - source.top()));
        if (y < part.rowsReady) {
            std::memcpy(out, reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + source.left(), rowBytes);
        } else {
            std::fill(out, out + source.width(), toQRgb(GreyBackground));
        }
    }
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

// Hidden pixels keep their color whatever the rules: recolor never changes them.
void keepHidden(std::vector<ColorValue>& after, const std::vector<ColorValue>& before, const SheetPart& part)
{
    const QRect& source = part.source;
    const int lastRow = std::min(source.bottom(), part.rowsReady - 1);
    for (int y = source.top(); y <= lastRow; ++y) {
        const std::uint64_t* bits = part.hidden->row(y);
        if (bits == nullptr) {
            return;
        }
        const std::size_t row = static_cast<std::size_t>(y - source.top()) * source.width();
        for (int x = source.left(); x <= source.right(); ++x) {
            const std::uint64_t word = bits[x / 64];
            if (word == 0) {
                x |= 63;  // the rest of this word's pixels are shown
                continue;
            }
            if ((word >> (x % 64)) & 1) {
                after[row + (x - source.left())] = before[row + (x - source.left())];
            }
        }
    }
}

}  // namespace

QImage renderSheetPart(const QImage& picture, const SheetPart& part)
{
    QImage image;
    renderSheetPart(picture, part, image);
    return image;
}

void renderSheetPart(const QImage& picture, const SheetPart& part, QImage& image)
{
    const QRect source = part.source & picture.rect();
    if (image.size() != source.size() * part.zoom || image.format() != QImage::Format_RGB32) {
        image = QImage(source.size() * part.zoom, QImage::Format_RGB32);
    }
    if (source.isEmpty() || image.isNull()) {
        return;
    }
    const SheetPart clipped{source, part.zoom, part.rowsReady, part.rules, part.outlineChanged, part.hidden};
    if (part.rules.empty() && part.zoom == 1) {
        copyRows(image, picture, clipped);
        return;
    }
    // Kept from one drawing to the next: a view redraws often, always about the same size.
    thread_local std::vector<ColorValue> before;
    thread_local std::vector<ColorValue> after;
    sourceColors(picture, clipped, before);
    if (part.rules.empty()) {
        scaleInto(image, before, source.width(), part.zoom);
        return;
    }
    after = before;
    convertColors(after, part.rules);
    if (part.hidden != nullptr) {
        keepHidden(after, before, clipped);
    }
    scaleInto(image, after, source.width(), part.zoom);
    if (part.outlineChanged) {
        outlineChanged(image, before, after, source.width(), part.zoom);
    }
}

}  // namespace tintora
