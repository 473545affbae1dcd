/*
 * Describes where a BMP file keeps its colors, so that they can be changed in place without
 * decoding the picture. The header reader's result is turned into a layout, which then guides the
 * other two functions: one lists the palette's colors, the other finds the stored value for a
 * color in a masked pixel. Nothing is kept between calls, so a layout must be used with the bytes
 * it came from.
 */
#include "bmp/bmp.h"
#include "bmp/bmp_bitfields.h"
#include "bmp/bmp_header.h"
#include "bmp/bmp_palette.h"

#include <bit>

namespace tintora {
namespace {

BmpPixelKind pixelKindOf(const bmp::BmpHeader& header)
{
    using bmp::Compression;
    if (header.bitCount <= 8) {
        const bool known = header.compression == Compression::None || header.compression == Compression::Rle8
                        || header.compression == Compression::Rle4;
        return known ? BmpPixelKind::Palette : BmpPixelKind::Other;
    }
    const bool plain = header.compression == Compression::None || header.compression == Compression::BitFields;
    return plain && (header.bitCount == 16 || header.bitCount == 24 || header.bitCount == 32) ? BmpPixelKind::Direct
                                                                                                : BmpPixelKind::Other;
}

}  // namespace

std::optional<BmpLayout> bmpLayoutOf(QByteArrayView bytes)
{
    const auto read = bmp::readBmpHeader(bytes);
    if (!read) {
        return std::nullopt;
    }
    const bmp::BmpHeader& header = *read;
    BmpLayout layout;
    layout.kind = pixelKindOf(header);
    layout.width = header.width;
    layout.height = header.height;
    layout.topDown = header.topDown;
    layout.bitCount = header.bitCount;
    layout.paletteOffset = header.paletteOffset;
    layout.paletteEntrySize = header.paletteEntrySize;
    layout.paletteEntries = bmp::paletteEntryCount(header);
    layout.pixelOffset = header.pixelOffset;
    // Rounds each row up to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes.
    layout.rowBytes = (std::int64_t{header.width} * header.bitCount + 31) / 32 * 4;
    layout.masks = header.masks;
    // Only Direct rows are checked here; a Palette file whose pixel data is cut short still gets a
    // layout.
    if (layout.kind == BmpPixelKind::Direct && layout.pixelOffset + layout.rowBytes * layout.height > bytes.size()) {
        return std::nullopt;
    }
    return layout;
}

// Entries are stored blue, green, red. No bounds are checked here, so the layout must come from
// these same bytes.
std::vector<ColorValue> bmpPaletteColors(QByteArrayView bytes, const BmpLayout& layout)
{
    std::vector<ColorValue> colors(static_cast<std::size_t>(layout.paletteEntries));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto* entry = reinterpret_cast<const uchar*>(bytes.data() + layout.paletteOffset
                                                           + static_cast<qsizetype>(i) * layout.paletteEntrySize);
        colors[i] = makeColor(entry[2], entry[1], entry[0]);
    }
    return colors;
}

std::optional<std::uint32_t> bmpPixelValueOf(const BmpLayout& layout, QRgb color)
{
    std::uint32_t value = 0;
    const int components[3] = {qRed(color), qGreen(color), qBlue(color)};
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t mask = layout.masks[static_cast<std::size_t>(c)];
        // Without this, the shift below would be 32, which is undefined for a 32-bit mask.
        if (mask == 0) {
            return std::nullopt;
        }
        const int shift = std::countr_zero(mask);
        const std::uint64_t max = mask >> shift;
        // A mask with gaps cannot be filled by a plain shift.
        if ((max & (max + 1)) != 0) {
            return std::nullopt;
        }
        // Rounds to the nearest step, then scales back to see whether the color survives. With a
        // 5-bit mask, 132 gives 16, which shows as 132 and passes; 130 also gives 16 and is
        // refused.
        const std::uint64_t channel = (std::uint64_t{static_cast<unsigned>(components[c])} * max + 127) / 255;
        if (bmp::ChannelScale(mask).scale(static_cast<std::uint32_t>(channel << shift)) != components[c]) {
            return std::nullopt;
        }
        value |= static_cast<std::uint32_t>(channel << shift);
    }
    // Masks that overlap, or reach past the pixel's bits, can make the whole value show another
    // color than each channel on its own.
    const bool fits = value < std::uint64_t{1} << layout.bitCount;
    if (!fits || bmp::BitFields(layout.masks).toRgb(value) != qRgb(qRed(color), qGreen(color), qBlue(color))) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tintora
