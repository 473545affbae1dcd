/*
 * Recolors a BMP in a copy of its own bytes, by one of two paths chosen from the parsed layout.
 * The palette path runs the rules over the color table and rewrites the entries that differ. The
 * direct path runs them over the decoded picture, row by row and possibly on several threads, and
 * writes differing pixels back at their place in the file. Both compare colors before and after
 * the rules, so bytes behind an unchanged color are not rewritten.
 */
#include "pictures/bmp_patch.h"

#include "bmp/bmp.h"
#include "engine/row_bands.h"
#include "pictures/qt_color.h"

#include <QtEndian>

#include <atomic>
#include <map>
#include <optional>

namespace tintora {
namespace {

// The pixel value of each rule's new color in the file's format; nothing where it has none.
using PixelValues = std::map<ColorValue, std::optional<std::uint32_t>>;

PixelValues pixelValues(const BmpLayout& layout, std::span<const ConversionRule> rules)
{
    PixelValues values;
    for (const ConversionRule& rule : rules) {
        // A color the format cannot hold is stored as an empty value instead of failing here, so
        // such a rule does harm only if a pixel really takes its color.
        values[rule.newColor] = bmpPixelValueOf(layout, toQRgb(rule.newColor));
    }
    return values;
}

void writePixel(char* pixel, const BmpLayout& layout, std::uint32_t value)
{
    // Bits outside the color masks (alpha, or unused) stay as the file had them.
    const std::uint32_t colorBits = layout.masks[0] | layout.masks[1] | layout.masks[2];
    // With 16-bit masks 0x7C00, 0x03E0 and 0x001F, colorBits is 0x7FFF: an old pixel 0x8123 given
    // the value 0x7C00 becomes 0xFC00, its top bit kept.
    switch (layout.bitCount) {
    case 16: {
        const auto old = qFromLittleEndian<std::uint16_t>(pixel);
        qToLittleEndian(static_cast<std::uint16_t>((old & ~colorBits) | value), pixel);
        break;
    }
    case 24:
        pixel[0] = static_cast<char>(value & 0xFF);
        pixel[1] = static_cast<char>((value >> 8) & 0xFF);
        pixel[2] = static_cast<char>((value >> 16) & 0xFF);
        break;
    default: {
        const auto old = qFromLittleEndian<std::uint32_t>(pixel);
        qToLittleEndian((old & ~colorBits) | value, pixel);
        break;
    }
    }
}

}  // namespace

bool isPaletteBmp(QByteArrayView bytes)
{
    const std::optional<BmpLayout> layout = looksLikeBmp(bytes) ? bmpLayoutOf(bytes) : std::nullopt;
    return layout && layout->kind == BmpPixelKind::Palette;
}

FilePatch recolorBmpPalette(QByteArrayView bytes, std::span<const ConversionRule> rules)
{
    const std::optional<BmpLayout> layout = looksLikeBmp(bytes) ? bmpLayoutOf(bytes) : std::nullopt;
    if (!layout || layout->kind != BmpPixelKind::Palette) {
        return QStringLiteral("not a BMP file with a palette");
    }
    // A pixel with no entry behind it shows black, which only its own pixel bytes could change.
    const ColorValue black = makeColor(0, 0, 0);
    // The rules are tried on a lone black entry first, so the pixels are examined only when black
    // would change.
    if (recoloredEntries(std::vector{black}, {}, rules).front() != black && !everyPixelShowsAPaletteEntry(bytes)) {
        return QStringLiteral("some pixels show black with no palette entry behind them");
    }
    const std::vector<ColorValue> colors = bmpPaletteColors(bytes, *layout);
    const std::vector<ColorValue> recolored = recoloredEntries(colors, {}, rules);
    PatchedFile patched{QByteArray(bytes.data(), bytes.size()), 0, std::int64_t{layout->width} * layout->height};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (recolored[i] == colors[i]) {
            continue;
        }
        // With the palette at offset 54 and 4-byte entries, entry 2 starts at byte 62. Only three
        // bytes are written, blue first, so a fourth keeps its value.
        char* entry = patched.bytes.data() + layout->paletteOffset + static_cast<qsizetype>(i) * layout->paletteEntrySize;
        const ColorComponents c = splitColor(recolored[i]);
        entry[0] = static_cast<char>(c.blue);
        entry[1] = static_cast<char>(c.green);
        entry[2] = static_cast<char>(c.red);
        ++patched.entriesChanged;
    }
    return patched;
}

Result<PatchedPixels, BmpPixelsFault> recolorBmpPixels(QByteArrayView bytes, const QImage& picture,
                                                       std::span<const ConversionRule> rules, int threads)
{
    const std::optional<BmpLayout> layout = looksLikeBmp(bytes) ? bmpLayoutOf(bytes) : std::nullopt;
    // The sizes must match because the picture's coordinates are used below to index rows and
    // pixels in the file's bytes.
    if (!layout || layout->kind != BmpPixelKind::Direct || picture.width() != layout->width
        || picture.height() != layout->height) {
        return BmpPixelsFault::NotDirect;
    }
    const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const PixelValues values = pixelValues(*layout, rules);
    PatchedPixels patched{QByteArray(bytes.data(), bytes.size()), 0};
    char* pixels = patched.bytes.data() + layout->pixelOffset;
    const int pixelBytes = layout->bitCount / 8;
    // Shared by all bands, which may run at once; the pixel bytes need no lock, as each band
    // writes only its own rows.
    std::atomic<std::int64_t> changed{0};
    std::atomic<bool> unheld{false};
    forEachRowBand(
        rgb.height(), std::int64_t{rgb.width()} * rgb.height(),
        [&](int firstRow, int endRow) {
            std::vector<ColorValue> was(static_cast<std::size_t>(rgb.width()));
            std::vector<ColorValue> row(was.size());
            for (int y = firstRow; y < endRow; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
                for (std::size_t x = 0; x < was.size(); ++x) {
                    was[x] = row[x] = fromQRgb(line[x]);
                }
                changed += convertColors(row, rules);
                // Bottom-up files store the last row first: with a height of 3, picture row 0 is
                // file row 2.
                char* fileRow = pixels + (layout->topDown ? y : layout->height - 1 - y) * layout->rowBytes;
                for (std::size_t x = 0; x < was.size(); ++x) {
                    // Skipping is also needed for the lookup: values holds only the rules' new
                    // colors, and at() throws for others.
                    if (row[x] == was[x]) {
                        continue;
                    }
                    const std::optional<std::uint32_t> value = values.at(row[x]);
                    if (!value) {
                        // Ends this band only; other bands may go on writing, and the half-patched
                        // copy is dropped once they are done.
                        unheld = true;
                        return;
                    }
                    writePixel(fileRow + static_cast<qsizetype>(x) * pixelBytes, *layout, *value);
                }
            }
        },
        threads);
    if (unheld) {
        return BmpPixelsFault::CannotHoldColor;
    }
    patched.pixelsChanged = changed;
    return patched;
}

}  // namespace tintora
