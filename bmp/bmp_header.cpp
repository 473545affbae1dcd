/*
 * Turns the first bytes of a BMP file into a checked BmpHeader, or the fault that stops decoding.
 * The header size is settled first, because it decides which fields exist and where masks and
 * palette begin. The fields then go unchecked into a RawInfo, and a chain of checks moves them
 * into the header, stopping at the first fault. The chain's order matters: compression is mapped
 * first, since the depth, dimension and mask checks read it, and the pixel offset comes last, once
 * the masks have moved the palette offset.
 */
#include "bmp/bmp_header.h"

#include "bmp/bmp_fault.h"

#include <QtEndian>

#include <limits>

namespace tintora::bmp {

namespace {

constexpr std::int64_t fileHeaderSize = 14;

// What the info header says, before any of it is trusted.
struct RawInfo {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

bool isWindowsHeader(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// OS/2 2.x headers may stop after any field, so every size from 16 to 64 occurs.
bool isOs2Header(std::uint32_t size)
{
    return size == 12 || (size >= 16 && size <= 64 && !isWindowsHeader(size));
}

// The 12-byte header holds unsigned 16-bit sizes, so its pictures cannot be top-down. The fields
// it lacks stay 0, which means uncompressed and a full palette.
RawInfo readCoreInfo(QByteArrayView bytes)
{
    RawInfo info;
    info.width = readU16(bytes, 18);
    info.height = readU16(bytes, 20);
    info.planes = readU16(bytes, 22);
    info.bitCount = readU16(bytes, 24);
    return info;
}

// Sizes are signed here, as a negative height marks a top-down picture. The fields up to the bit
// count end at byte 30, within even the shortest 16-byte header; each later field is read only
// when headerSize reaches past it.
RawInfo readInfo(QByteArrayView bytes, std::uint32_t headerSize)
{
    RawInfo info;
    info.width = static_cast<std::int32_t>(readU32(bytes, 18));
    info.height = static_cast<std::int32_t>(readU32(bytes, 22));
    info.planes = readU16(bytes, 26);
    info.bitCount = readU16(bytes, 28);
    if (headerSize >= 20) {
        info.compression = readU32(bytes, 30);
    }
    if (headerSize >= 24) {
        info.imageSize = readU32(bytes, 34);
    }
    if (headerSize >= 36) {
        info.colorsUsed = readU32(bytes, 46);
    }
    return info;
}

// Codes 3 and 4 have two meanings: 3 is Huffman in an OS/2 header and masks in a Windows one,
// while 4 is RLE24 at 24 bits and JPEG at any other depth.
Check mapCompression(const RawInfo& info, std::uint32_t headerSize, Compression& out)
{
    switch (info.compression) {
    case 0: out = Compression::None; return {};
    case 1: out = Compression::Rle8; return {};
    case 2: out = Compression::Rle4; return {};
    case 3:
        if (isOs2Header(headerSize)) {
            return unsupported(QStringLiteral("compression (Huffman 1D)"));
        }
        out = Compression::BitFields;
        return {};
    case 4: out = info.bitCount == 24 ? Compression::Rle24 : Compression::Jpeg; return {};
    case 5: out = Compression::Png; return {};
    case 6: out = Compression::BitFields; return {};
    default: return damaged(QStringLiteral("unknown compression %1").arg(info.compression));
    }
}

bool bitCountFits(Compression compression, int bitCount)
{
    switch (compression) {
    case Compression::None:
        return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16
            || bitCount == 24 || bitCount == 32 || bitCount == 64;
    case Compression::Rle8: return bitCount == 8;
    case Compression::Rle4: return bitCount == 4;
    case Compression::Rle24: return bitCount == 24;
    case Compression::BitFields: return bitCount == 16 || bitCount == 32;
    case Compression::Jpeg:
    case Compression::Png: return true;
    }
    return false;
}

bool isEmbedded(Compression compression)
{
    return compression == Compression::Jpeg || compression == Compression::Png;
}

// At 16 bits each channel gets five bits and the top bit is unused; the other depths get 8-8-8.
ChannelMasks defaultMasks(int bitCount)
{
    if (bitCount == 16) {
        return {0x7c00, 0x03e0, 0x001f};
    }
    return {0xff0000, 0x00ff00, 0x0000ff};
}

// Reads the channel masks, which sit inside newer headers and after the 40-byte one.
Check readMasks(QByteArrayView bytes, std::uint32_t compressionCode, BmpHeader& header)
{
    if (header.compression != Compression::BitFields) {
        header.masks = defaultMasks(header.bitCount);
        return {};
    }
    std::int64_t at = fileHeaderSize + 40;
    // With a 40-byte header the masks follow at byte 54 and push the palette back: 12 bytes move
    // paletteOffset to 66, and the 16 bytes of code 6, whose fourth mask is skipped, to 70.
    // Headers of 52 bytes or more hold the masks themselves, so the palette stays put.
    if (header.headerSize < 52) {
        at = fileHeaderSize + header.headerSize;
        const std::int64_t maskBytes = compressionCode == 6 ? 16 : 12;
        if (bytes.size() < at + maskBytes) {
            return cutShort();
        }
        header.paletteOffset += maskBytes;
    }
    header.masks = {readU32(bytes, at), readU32(bytes, at + 4), readU32(bytes, at + 8)};
    if (header.masks == ChannelMasks{}) {
        // No channel at all would show a black picture; writers that do this mean the defaults.
        header.masks = defaultMasks(header.bitCount);
    }
    return {};
}

Check checkDimensions(const RawInfo& info, BmpHeader& header)
{
    if (info.planes != 1) {
        return damaged(QStringLiteral("the plane count is invalid"));
    }
    // The lowest 32-bit height is refused because its negation does not fit in header.height.
    if (info.width <= 0 || info.height == 0 || info.height == std::numeric_limits<std::int32_t>::min()) {
        return damaged(QStringLiteral("the image size is invalid"));
    }
    header.width = static_cast<std::int32_t>(info.width);
    // A stored height of -100 becomes height 100 with topDown set, so later code can count rows
    // with a positive number.
    header.topDown = info.height < 0;
    header.height = static_cast<std::int32_t>(header.topDown ? -info.height : info.height);
    if (header.topDown && isRle(header.compression)) {
        return damaged(QStringLiteral("a compressed image cannot be top-down"));
    }
    return {};
}

Check checkPixelOffset(QByteArrayView bytes, const BmpHeader& header)
{
    // paletteOffset is by now the end of the headers and masks, so pixels may not start inside
    // them. An offset equal to the file's size passes here, with no pixel bytes left.
    if (header.pixelOffset < header.paletteOffset) {
        return damaged(QStringLiteral("the pixel data offset is invalid"));
    }
    if (header.pixelOffset > bytes.size()) {
        return damaged(QStringLiteral("the pixel data lies past the end of the file"));
    }
    return {};
}

Check readInfoHeader(QByteArrayView bytes, BmpHeader& header)
{
    const RawInfo info =
        header.headerSize == 12 ? readCoreInfo(bytes) : readInfo(bytes, header.headerSize);
    header.bitCount = info.bitCount;
    header.imageSize = info.imageSize;
    header.colorsUsed = info.colorsUsed;
    header.paletteEntrySize = header.headerSize == 12 ? 3 : 4;
    header.paletteOffset = fileHeaderSize + header.headerSize;
    if (Check mapped = mapCompression(info, header.headerSize, header.compression); !mapped) {
        return mapped;
    }
    if (!bitCountFits(header.compression, header.bitCount)) {
        return damaged(QStringLiteral("unsupported bit depth %1").arg(header.bitCount));
    }
    // An embedded picture carries its own size, so the plane count and dimensions go unchecked,
    // and width and height stay 0.
    if (!isEmbedded(header.compression)) {
        if (Check dimensions = checkDimensions(info, header); !dimensions) {
            return dimensions;
        }
    }
    if (Check masks = readMasks(bytes, info.compression, header); !masks) {
        return masks;
    }
    return checkPixelOffset(bytes, header);
}

}  // namespace

bool isRle(Compression compression)
{
    return compression == Compression::Rle8 || compression == Compression::Rle4
        || compression == Compression::Rle24;
}

std::uint16_t readU16(QByteArrayView bytes, std::int64_t at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.data() + at);
}

std::uint32_t readU32(QByteArrayView bytes, std::int64_t at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.data() + at);
}

Result<BmpHeader, BmpFault> readBmpHeader(QByteArrayView bytes)
{
    BmpHeader header;
    // The header size is the last field needed here and ends at byte 18.
    if (bytes.size() < fileHeaderSize + 4) {
        return cutShort();
    }
    header.pixelOffset = readU32(bytes, 10);
    header.headerSize = readU32(bytes, fileHeaderSize);
    if (!isWindowsHeader(header.headerSize) && !isOs2Header(header.headerSize)) {
        return damaged(QStringLiteral("unsupported header size %1").arg(header.headerSize));
    }
    // From here on the whole info header lies within the bytes, which the field reads rely on, as
    // readU16 and readU32 check no bounds. Only masks stored after the header need a length check
    // of their own.
    if (bytes.size() < fileHeaderSize + static_cast<std::int64_t>(header.headerSize)) {
        return cutShort();
    }
    if (Check info = readInfoHeader(bytes, header); !info) {
        return info.fault();
    }
    return header;
}

}  // namespace tintora::bmp
