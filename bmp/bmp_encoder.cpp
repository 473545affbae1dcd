#include "bmp/bmp.h"
#include "engine/row_bands.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace tintora {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr std::int32_t PixelsPerMetreAt96Dpi = 3780;

void putU16(char* at, std::uint16_t value) { qToLittleEndian(value, at); }
void putU32(char* at, std::uint32_t value) { qToLittleEndian(value, at); }
void putI32(char* at, std::int32_t value) { qToLittleEndian(value, at); }

// Rows [firstRow, endRow) of the picture into their bottom-up places, padding included.
void encodeRows(const QImage& image, char* pixels, qsizetype rowBytes, int firstRow, int endRow)
{
    const int width = image.width();
    const int height = image.height();
    const qsizetype padding = rowBytes - qsizetype{3} * width;
    for (int y = firstRow; y < endRow; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* row = pixels + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = static_cast<char>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
        std::memset(row + qsizetype{3} * width, 0, static_cast<std::size_t>(padding));
    }
}

}  // namespace

QByteArray bmp24Headers(int width, int height)
{
    const qsizetype pixelBytes = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4 * height;
    const qsizetype offset = FileHeaderSize + InfoHeaderSize;
    QByteArray headers(offset, '\0');
    char* d = headers.data();
    d[0] = 'B';
    d[1] = 'M';
    putU32(d + 2, static_cast<std::uint32_t>(offset + pixelBytes));
    putU32(d + 10, static_cast<std::uint32_t>(offset));

    char* info = d + FileHeaderSize;
    putU32(info + 0, InfoHeaderSize);
    putI32(info + 4, width);
    putI32(info + 8, height);  // positive: bottom-up
    putU16(info + 12, 1);      // planes
    putU16(info + 14, 24);     // bits per pixel
    putU32(info + 16, 0);      // BI_RGB
    putU32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    putI32(info + 24, PixelsPerMetreAt96Dpi);
    putI32(info + 28, PixelsPerMetreAt96Dpi);
    putU32(info + 32, 0);      // palette entries
    putU32(info + 36, 0);      // important colors
    return headers;
}

QByteArray encodeBmp24(const QImage& picture)
{
    // Qt's conversion of an alpha picture to Format_RGB32 would composite; ARGB32 keeps the
    // stored colors, and the alpha byte is never written.
    const QImage image = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = (static_cast<qsizetype>(width) * 3 + 3) / 4 * 4;
    const QByteArray headers = bmp24Headers(width, height);
    const qsizetype offset = headers.size();

    // Every byte is written below, so nothing is cleared first.
    QByteArray file(offset + rowBytes * height, Qt::Uninitialized);
    char* d = file.data();
    std::memcpy(d, headers.constData(), static_cast<std::size_t>(offset));
    // A sheet is encoded in bands on several threads; a tile on this one.
    forEachRowBand(height, qsizetype{width} * height,
                   [&](int firstRow, int endRow) { encodeRows(image, d + offset, rowBytes, firstRow, endRow); });
    return file;
}

}  // namespace tintora
