/*
 * Tells from the 18 header bytes alone whether a TGA's colors are 15 or 16 bits deep.
 */
#include "pictures/tga_depth.h"

namespace tintora {

bool isHighColorTga(QByteArrayView bytes)
{
    constexpr qsizetype HeaderBytes = 18;
    if (bytes.size() < HeaderBytes) {
        return false;
    }
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const auto isHigh = [](unsigned bits) { return bits == 15 || bits == 16; };
    const unsigned type = byte(2) & ~8u;  // RLE kinds are the same kinds, compressed
    const bool colorMapped = type == 1 && byte(1) == 1;
    // A color-mapped file's byte 16 is the size of an index, so the map's entry size in byte 7
    // decides.
    return (type == 2 && isHigh(byte(16))) || (colorMapped && isHigh(byte(7)));
}

}  // namespace tintora
