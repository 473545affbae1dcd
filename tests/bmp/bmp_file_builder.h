/*
 * Turns a description of a BMP into file bytes without checking it, so a test can write headers
 * that contradict their data. writeBmp joins file header, info header, masks, palette and pixels
 * in that order, and works out the pixel offset unless the test sets one. colorsOf brings a
 * decoded image into the form of the color constants, so the two compare directly.
 */
#pragma once
// BMP files written by hand for the decoder's tests: any header, palette and pixel bytes.

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace bmp_test {

// What a test file holds; everything not named takes a plain 40-byte-header default.
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;  // after a 40-byte header, inside a larger one
    std::vector<QRgb> palette;
    std::optional<std::uint32_t> colorsUsed;  // defaults to the palette's length
    // Written as given: the test itself pads rows to four bytes and puts the bottom row first
    // unless height is negative.
    QByteArray pixels;
    std::optional<std::uint32_t> pixelOffset;  // defaults to just after the palette
};

inline void appendU16(QByteArray& bytes, std::uint16_t value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

inline void appendU32(QByteArray& bytes, std::uint32_t value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

inline QByteArray infoHeader(const BmpFile& file)
{
    QByteArray header;
    appendU32(header, file.headerSize);
    // This short header stores 16-bit sizes and ends after the bit depth, so compression, color
    // count and masks are not written.
    if (file.headerSize == 12) {
        appendU16(header, static_cast<std::uint16_t>(file.width));
        appendU16(header, static_cast<std::uint16_t>(file.height));
        appendU16(header, 1);
        appendU16(header, static_cast<std::uint16_t>(file.bitCount));
        return header;
    }
    appendU32(header, static_cast<std::uint32_t>(file.width));
    appendU32(header, static_cast<std::uint32_t>(file.height));
    appendU16(header, 1);
    appendU16(header, static_cast<std::uint16_t>(file.bitCount));
    appendU32(header, file.compression);
    // For a wrapped picture this is the stated size it is cut to.
    appendU32(header, static_cast<std::uint32_t>(file.pixels.size()));
    appendU32(header, 2835);
    appendU32(header, 2835);
    appendU32(header, file.colorsUsed.value_or(static_cast<std::uint32_t>(file.palette.size())));
    appendU32(header, 0);
    if (file.headerSize > 40) {
        for (std::uint32_t mask : file.masks) {
            appendU32(header, mask);
        }
    }
    // Fills a larger header with zeros, or cuts it: four masks make 56 bytes, so a 52-byte header
    // loses the last.
    header.resize(file.headerSize, '\0');
    return header;
}

inline QByteArray paletteBytes(const BmpFile& file)
{
    QByteArray bytes;
    for (QRgb color : file.palette) {
        bytes.append(static_cast<char>(qBlue(color)));
        bytes.append(static_cast<char>(qGreen(color)));
        bytes.append(static_cast<char>(qRed(color)));
        if (file.headerSize != 12) {
            bytes.append('\0');
        }
    }
    return bytes;
}

inline QByteArray writeBmp(const BmpFile& file)
{
    QByteArray body = infoHeader(file);
    // Larger headers already hold the masks from infoHeader, so writing them here too would double
    // them.
    if (file.headerSize == 40) {
        for (std::uint32_t mask : file.masks) {
            appendU32(body, mask);
        }
    }
    body += paletteBytes(file);
    // Taken before the pixels are added; 14 is the file header, not yet in body. Three colors
    // after a 40-byte header give 14 + 40 + 12 = 66.
    const std::uint32_t offset = file.pixelOffset.value_or(static_cast<std::uint32_t>(14 + body.size()));
    body += file.pixels;
    QByteArray bytes("BM");
    appendU32(bytes, static_cast<std::uint32_t>(14 + body.size()));
    appendU32(bytes, 0);
    appendU32(bytes, offset);
    return bytes + body;
}

// Takes int because values such as 255 in a braced list of signed char would not compile.
inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

inline QByteArray u32Pixel(std::uint32_t value)
{
    QByteArray bytes;
    appendU32(bytes, value);
    return bytes;
}

// The decoded colors, top row first, without alpha.
inline std::vector<QRgb> colorsOf(const QImage& image)
{
    std::vector<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colors.push_back(image.pixel(x, y) & 0xffffff);
        }
    }
    return colors;
}

// These have no alpha, unlike qRgb, whose results need & 0xffffff before they are compared with
// colorsOf.
inline constexpr QRgb black = 0x000000;
inline constexpr QRgb red = 0xff0000;
inline constexpr QRgb green = 0x00ff00;
inline constexpr QRgb blue = 0x0000ff;

// The order is relied on: pixel bytes in the tests use index 0 for red, 1 for green and 2 for
// blue.
inline const std::vector<QRgb> rgbPalette = {red, green, blue};

// The caller supplies the whole stream, end markers included, and may change depth and compression
// afterwards, as the RLE4 test does.
inline BmpFile rle8File(std::int32_t width, std::int32_t height, QByteArray stream)
{
    BmpFile file;
    file.width = width;
    file.height = height;
    file.bitCount = 8;
    file.compression = 1;
    file.palette = rgbPalette;
    file.pixels = std::move(stream);
    return file;
}

}  // namespace bmp_test
