/*
 * Turns a stored color table into a lookup table, settling first how many entries can be read,
 * then copying those over black.
 */
#include "bmp/bmp_palette.h"

#include <algorithm>

namespace tintora::bmp {

namespace {

std::int64_t namedEntryCount(const BmpHeader& header)
{
    // Zero means the full table for the depth: 4 bits give 1 << 4 = 16.
    if (header.colorsUsed != 0) {
        return header.colorsUsed;
    }
    return std::int64_t{1} << header.bitCount;
}

}  // namespace

int paletteEntryCount(const BmpHeader& header)
{
    if (header.bitCount > 8) {
        return 0;
    }
    // The division drops a partial last entry: 10 bytes at 4 each give 2.
    const std::int64_t room = (header.pixelOffset - header.paletteOffset) / header.paletteEntrySize;
    return static_cast<int>(std::min({namedEntryCount(header), room, std::int64_t{256}}));
}

Palette readPalette(QByteArrayView bytes, const BmpHeader& header)
{
    Palette palette;
    palette.fill(qRgb(0, 0, 0));
    const int count = paletteEntryCount(header);
    for (int i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const uchar*>(bytes.data() + header.paletteOffset
                                                           + std::int64_t{i} * header.paletteEntrySize);
        // Entries are stored blue first, while qRgb takes red first.
        palette[static_cast<std::size_t>(i)] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

}  // namespace tintora::bmp
