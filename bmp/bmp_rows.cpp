/*
 * Converts uncompressed pixel rows to RGB32. decodeUncompressed finds each image line's stored row
 * and hands it to decodeRow, which picks a converter by bit count. Bands of rows may run on
 * several threads: they share one read-only RowFormat and write separate lines. The size helpers
 * use the same row stride, so bounds checked with them match what is read.
 */
#include "bmp/bmp_rows.h"

#include "bmp/bmp_bitfields.h"
#include "bmp/bmp_fixed_point.h"
#include "engine/row_bands.h"

#include <QtEndian>

namespace tintora::bmp {

namespace {

struct RowFormat {
    // The image's width, which may be less than the picture's; the stride has to come from the
    // header instead.
    int width;
    int bitCount;
    const Palette& palette;
    BitFields fields;
};

void decodeIndexedRow(const uchar* src, QRgb* dst, const RowFormat& format)
{
    const int bits = format.bitCount;
    const int valueMask = (1 << bits) - 1;
    for (int x = 0; x < format.width; ++x) {
        const int bitPos = x * bits;
        // Leftmost pixels sit in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, its low half. This works for depths that divide 8, where no
        // index crosses a byte.
        const int index = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & valueMask;
        dst[x] = format.palette[static_cast<std::size_t>(index)];
    }
}

void decodeBgrRow(const uchar* src, QRgb* dst, const RowFormat& format)
{
    for (int x = 0; x < format.width; ++x, src += 3) {
        dst[x] = qRgb(src[2], src[1], src[0]);
    }
}

void decodeMaskedRow(const uchar* src, QRgb* dst, const RowFormat& format)
{
    for (int x = 0; x < format.width; ++x) {
        const std::uint32_t pixel = format.bitCount == 16
            ? qFromLittleEndian<std::uint16_t>(src + 2 * x)
            : qFromLittleEndian<std::uint32_t>(src + 4 * x);
        dst[x] = format.fields.toRgb(pixel);
    }
}

void decodeWideRow(const uchar* src, QRgb* dst, const RowFormat& format)
{
    // Each pixel takes 8 bytes, blue first; the last two are skipped.
    for (int x = 0; x < format.width; ++x, src += 8) {
        dst[x] = qRgb(fixedPointToSrgb(qFromLittleEndian<std::uint16_t>(src + 4)),
                      fixedPointToSrgb(qFromLittleEndian<std::uint16_t>(src + 2)),
                      fixedPointToSrgb(qFromLittleEndian<std::uint16_t>(src)));
    }
}

void decodeRow(const uchar* src, QRgb* dst, const RowFormat& format)
{
    switch (format.bitCount) {
    case 16:
    case 32: decodeMaskedRow(src, dst, format); break;
    case 24: decodeBgrRow(src, dst, format); break;
    case 64: decodeWideRow(src, dst, format); break;
    default: decodeIndexedRow(src, dst, format); break;
    }
}

}  // namespace

std::int64_t rowStride(std::int32_t width, int bitCount)
{
    return (std::int64_t{width} * bitCount + 31) / 32 * 4;
}

std::int64_t uncompressedDataSize(const BmpHeader& header)
{
    const std::int64_t lastRow = (std::int64_t{header.width} * header.bitCount + 7) / 8;
    // Three pixels of 24 bits fill 9 bytes of a 12-byte row, so two such rows need 12 + 9 = 21.
    return rowStride(header.width, header.bitCount) * (header.height - 1) + lastRow;
}

void decodeUncompressed(QByteArrayView bytes, const BmpHeader& header, const Palette& palette,
                        QImage& image)
{
    const RowFormat format{image.width(), header.bitCount, palette, BitFields(header.masks)};
    const std::int64_t stride = rowStride(header.width, header.bitCount);
    const auto* data = reinterpret_cast<const uchar*>(bytes.data()) + header.pixelOffset;
    // The lines are reached from bits() once here, not through scanLine() on several threads.
    uchar* lines = image.bits();
    const qsizetype lineBytes = image.bytesPerLine();
    forEachRowBand(image.height(), qsizetype{image.width()} * image.height(), [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const std::int64_t row = header.topDown ? y : header.height - 1 - y;
            decodeRow(data + row * stride, reinterpret_cast<QRgb*>(lines + lineBytes * y), format);
        }
    });
}

}  // namespace tintora::bmp
