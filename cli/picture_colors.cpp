/*
 * Brings pictures to one of five pixel formats, then recolors them in place or lists their colors,
 * comparing at 8 bits a channel. recolorablePicture has to come first: the other functions choose
 * between palette indexes, 8-byte pixels and 4-byte pixels by the format alone, and would misread
 * the bytes of any other layout. An indexed picture is recolored through its color table on the
 * calling thread. Other pictures are split into bands of rows, and each band adds its count to one
 * shared total.
 */
#include "cli/picture_colors.h"

#include "engine/row_bands.h"
#include "pictures/file_patch.h"
#include "pictures/qt_color.h"

#include <atomic>

namespace tintora {
namespace {

constexpr QRgb AlphaMask = 0xFF000000u;

// Recolors the table and leaves the pixels' indexes alone. The pixels are walked only to count
// them: one changed entry used by 500 pixels adds 500, and an unused entry adds nothing.
std::int64_t recolorPalette(QImage& picture, std::span<const ConversionRule> rules)
{
    QList<QRgb> table = picture.colorTable();
    std::vector<ColorValue> colors(table.size());
    std::vector<bool> transparent(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        colors[i] = fromQRgb(table[i]);
        transparent[i] = qAlpha(table[i]) == 0;
    }
    const std::vector<ColorValue> recolored = recoloredEntries(colors, transparent, rules);
    std::vector<bool> changed(table.size(), false);
    for (qsizetype i = 0; i < table.size(); ++i) {
        changed[i] = recolored[i] != colors[i];
        // The alpha byte comes from the old entry and the other three from the new color:
        // 0x80FF0000 turned to pure green becomes 0x8000FF00.
        table[i] = (table[i] & AlphaMask) | (toQRgb(recolored[i]) & ~AlphaMask);
    }
    std::int64_t changedPixels = 0;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // The bounds test has to come first, because an index may lie past the end of a short
            // table. Such a pixel has no entry and is not counted.
            changedPixels += line[x] < changed.size() && changed[line[x]];
        }
    }
    picture.setColorTable(table);
    return changedPixels;
}

// The rows of a picture, reached from its bits taken once: QImage::scanLine() may detach, and
// writes the image's shared state, so it is no call for several threads at once.
struct PictureRows {
    uchar* bits;
    qsizetype bytesPerLine;
    int width;

    // The product is taken in qsizetype, since the offset of a late row in a big picture may not
    // fit an int.
    uchar* line(int y) const { return bits + bytesPerLine * y; }
};

// Handles the rows from firstRow up to but not including endRow. The row buffer belongs to the
// call, so bands running at once share only the picture's bits, and each writes its own rows.
std::int64_t recolorRows(const PictureRows& picture, int firstRow, int endRow, std::span<const ConversionRule> rules)
{
    const int width = picture.width;
    std::vector<ColorValue> row(width);
    std::int64_t changedPixels = 0;
    for (int y = firstRow; y < endRow; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.line(y));
        for (int x = 0; x < width; ++x) {
            row[x] = fromQRgb(line[x]);
        }
        // Converts the copy, while `line` still holds the old pixels for the comparison below.
        convertColors(row, rules);
        // A pixel with alpha 0 shows no color: it keeps its stored bytes and is not counted.
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) != 0 && row[x] != fromQRgb(line[x])) {
                line[x] = (line[x] & AlphaMask) | (toQRgb(row[x]) & ~AlphaMask);
                ++changedPixels;
            }
        }
    }
    return changedPixels;
}

// The color the window would see for a pixel of 16 bits a channel: Qt's own rounding to 8 bits.
ColorValue colorOf(QRgba64 pixel)
{
    return fromQRgb(pixel.toArgb32());
}

// Only the pixels that change are written, so every other pixel keeps all 16 bits of each
// channel; a changed one takes its new color at full depth, with its own alpha.
std::int64_t recolorDeepRows(const PictureRows& picture, int firstRow, int endRow, std::span<const ConversionRule> rules)
{
    const int width = picture.width;
    std::vector<ColorValue> row(width);
    // The old colors are kept as rounded to 8 bits, so that both sides of the comparison have the
    // same depth. Comparing with the stored 16 bits would make a pixel no rule touched look
    // changed.
    std::vector<ColorValue> was(width);
    std::int64_t changedPixels = 0;
    for (int y = firstRow; y < endRow; ++y) {
        auto* line = reinterpret_cast<QRgba64*>(picture.line(y));
        for (int x = 0; x < width; ++x) {
            row[x] = was[x] = colorOf(line[x]);
        }
        convertColors(row, rules);
        for (int x = 0; x < width; ++x) {
            if (row[x] != was[x] && line[x].alpha() != 0) {
                ++changedPixels;
                const ColorComponents parts = splitColor(row[x]);
                // Multiplying by 257 spreads 0..255 evenly over 0..65535: 255 becomes 65535 and
                // 128 becomes 32896, which is 0x8080.
                line[x] = QRgba64::fromRgba64(static_cast<quint16>(parts.red * 257), static_cast<quint16>(parts.green * 257),
                                              static_cast<quint16>(parts.blue * 257), line[x].alpha());
            }
        }
    }
    return changedPixels;
}

bool isDeep(const QImage& picture)
{
    return picture.format() == QImage::Format_RGBA64 || picture.format() == QImage::Format_RGBX64;
}

std::int64_t recolorTrueColor(QImage& picture, std::span<const ConversionRule> rules, int threads)
{
    // Detached once here, on this thread.
    const PictureRows lines{picture.bits(), picture.bytesPerLine(), picture.width()};
    // The two functions read pixels of different sizes, 8 bytes and 4, so this choice has to agree
    // with the picture's format.
    const auto rows = isDeep(picture) ? recolorDeepRows : recolorRows;
    std::atomic<std::int64_t> changed{0};
    // The pixel count is multiplied as qsizetype: 50000 by 50000 is 2.5 billion, too many for an
    // int. Each band adds its total once, so the atomic is not touched for every pixel.
    forEachRowBand(
        picture.height(), qsizetype{picture.width()} * picture.height(),
        [&](int firstRow, int endRow) { changed += rows(lines, firstRow, endRow, rules); }, threads);
    return changed;
}

}  // namespace

QImage recolorablePicture(QImage picture)
{
    switch (picture.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return picture;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        // One bit a pixel becomes one byte a pixel, which lets the palette code index the line
        // directly.
        return picture.convertToFormat(QImage::Format_Indexed8);
    // 16 bits a channel stay 16 bits: writing them as 8 would change every pixel, recolored or not.
    case QImage::Format_RGBA64:
    case QImage::Format_RGBX64:
        return picture;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBA64_Premultiplied:
        // Premultiplied channels are stored scaled by alpha, so they are turned back into plain
        // colors before rules compare them. Grey of 16 bits has no alpha and becomes RGBX64.
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    default:
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

std::int64_t recolorPicture(QImage& picture, std::span<const ConversionRule> rules, int threads)
{
    // Leaving here also spares a shared picture the deep copy that bits() would make.
    if (rules.empty()) {
        return 0;
    }
    return picture.format() == QImage::Format_Indexed8 ? recolorPalette(picture, rules)
                                                       : recolorTrueColor(picture, rules, threads);
}

std::vector<ColorValue> pictureColors(const QImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    std::vector<ColorValue> colors;
    colors.reserve(static_cast<std::size_t>(width) * height);
    const QList<QRgb> table = picture.colorTable();
    for (int y = 0; y < height; ++y) {
        if (picture.format() == QImage::Format_Indexed8) {
            const uchar* line = picture.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                // An index past the table still gets a value, so the list keeps one color for each
                // pixel and the pixel at x, y stays at y * width + x.
                colors.push_back(line[x] < table.size() ? fromQRgb(table[line[x]]) : 0);
            }
        } else if (isDeep(picture)) {
            const auto* line = reinterpret_cast<const QRgba64*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                colors.push_back(colorOf(line[x]));
            }
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                colors.push_back(fromQRgb(line[x]));
            }
        }
    }
    return colors;
}

// Transparent pixels leave no gap in the list, so a position in `visible` does not tell where the
// pixel was. The list's size and `transparent` add up to width times height.
PictureColors visiblePictureColors(const QImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    PictureColors found;
    found.visible.reserve(static_cast<std::size_t>(width) * height);
    const QList<QRgb> table = picture.colorTable();
    const auto keep = [&](QRgb pixel) {
        if (qAlpha(pixel) == 0) {
            ++found.transparent;
        } else {
            found.visible.push_back(fromQRgb(pixel));
        }
    };
    for (int y = 0; y < height; ++y) {
        if (picture.format() == QImage::Format_Indexed8) {
            const uchar* line = picture.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                // An index past the table counts as opaque black, hence as visible.
                keep(line[x] < table.size() ? table[line[x]] : AlphaMask);
            }
        } else if (isDeep(picture)) {
            const auto* line = reinterpret_cast<const QRgba64*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // Alpha is tested at 16 bits, as recolorDeepRows does. An alpha of 100 out of
                // 65535 would round to 0 at 8 bits, though the pixel is not fully transparent.
                keep(line[x].alpha() == 0 ? 0 : toQRgb(colorOf(line[x])));
            }
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                keep(line[x]);
            }
        }
    }
    return found;
}

}  // namespace tintora
