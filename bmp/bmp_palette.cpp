/*
 * Builds the 256-entry lookup table for indexed pixels, starting from black and overwriting as
 * many entries as the file really has room for.
 */
#include "bmp/bmp_palette.h"

#include <algorithm>

namespace tintora::bmp {

namespace {

std::int64_t namedEntryCount(const BmpHeader& header)
{
    if (header.colorsUsed != 0) {
        return header.colorsUsed;
    }
    // Above 8 bits a table exists only if the header names one, so 24-bit pixels with no count
    // read nothing.
    return header.bitCount <= 8 ? std::int64_t{1} << header.bitCount : 0;
}

}  // namespace

Palette readPalette(QByteArrayView bytes, const BmpHeader& header)
{
    Palette palette;
    palette.fill(qRgb(0, 0, 0));
    const std::int64_t room = (header.pixelOffset - header.paletteOffset) / header.paletteEntrySize;
    const std::int64_t count = std::min({namedEntryCount(header), room, std::int64_t{256}});
    for (std::int64_t i = 0; i < count; ++i) {
        const auto* entry =
            reinterpret_cast<const uchar*>(bytes.data() + header.paletteOffset + i * header.paletteEntrySize);
        palette[static_cast<std::size_t>(i)] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

}  // namespace tintora::bmp
