#pragma once
// The headers of a BMP file, read and checked against the file's length.

#include "bmp/bmp.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace tintora::bmp {

enum class Compression { None, Rle8, Rle4, Rle24, BitFields, Jpeg, Png };

// Red, green and blue masks of a 16- or 32-bit pixel; alpha is never shown.
using ChannelMasks = std::array<std::uint32_t, 3>;

struct BmpHeader {
    std::int64_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive; see topDown
    bool topDown = false;
    int bitCount = 0;
    Compression compression = Compression::None;
    std::uint32_t imageSize = 0;
    ChannelMasks masks{};
    std::int64_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::uint32_t colorsUsed = 0;  // 0: as many as the bit depth allows
};

bool isRle(Compression compression);

// Reads the file and info headers and the masks that follow them.
Result<BmpHeader, BmpFault> readBmpHeader(QByteArrayView bytes);

// Little-endian reads; the caller has checked the bounds.
std::uint16_t readU16(QByteArrayView bytes, std::int64_t at);
std::uint32_t readU32(QByteArrayView bytes, std::int64_t at);

}  // namespace tintora::bmp
