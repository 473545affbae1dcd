#pragma once
// Our own BMP codec: every pixel keeps its exact color. The one header the rest of Tintora uses.

#include "engine/color.h"
#include "engine/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tintora {

enum class BmpFaultKind {
    NotBmp,       // the bytes do not start like a BMP file
    Damaged,      // a BMP file whose headers or pixel data do not hold together
    Unsupported,  // a sound BMP file of a kind this reader does not show
    TooLarge,     // more pixels than a picture may have here
    Wrapped,      // a BMP file that wraps a PNG or JPEG picture (detail: which): see bmpWrappedPicture
};

// The most pixels a decoded picture may have: 256 MB of RGB32, and never more than Qt would
// allocate for a picture of another format.
std::int64_t maxPicturePixels();

struct BmpFault {
    BmpFaultKind kind = BmpFaultKind::Damaged;
    QString detail;  // what exactly, e.g. "the file is cut short" or "compression (Huffman 1D)"
};

// Format_RGB32, or why the bytes give no picture.
using BmpDecode = Result<QImage, BmpFault>;

// True when the bytes start like a BMP file ("BM").
bool looksLikeBmp(QByteArrayView bytes);

// Decodes a whole BMP file held in memory. Never allocates from an unchecked size.
BmpDecode decodeBmp(QByteArrayView bytes);

// The top-left `corner` of the picture, or all of it where it is smaller: the same pixels and
// the same faults as decodeBmp, with the cost of the kept pixels. Uncompressed rows outside the
// corner are never read; a compressed stream is walked to its end but keeps only the corner.
BmpDecode decodeBmpTopLeft(QByteArrayView bytes, QSize corner);

// True when every pixel of a BMP with a palette shows one of the entries the file gives, so
// that recoloring those entries recolors every pixel. A pixel whose index lies past them, or
// that a compressed stream leaves unpainted, shows black with no entry behind it. False for a
// file without a palette and for one the reader refuses.
bool everyPixelShowsAPaletteEntry(QByteArrayView bytes);

// The whole BMP file of the picture (alpha ignored): 24-bit, uncompressed, bottom-up,
// BITMAPINFOHEADER, no palette, 96 dpi.
QByteArray encodeBmp24(const QImage& picture);

// A part of a file: `length` bytes from `offset`.
struct ByteRange {
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// The parts of the BMP file of `fileSize` bytes, whose first bytes are `head`, that
// decodeBmpTopLeft reads for `corner` when its rows are stored uncompressed: the bytes before
// the pixels and the corner's rows. Nothing for any other file, which is read whole.
std::optional<std::vector<ByteRange>> bmpTopLeftRanges(QByteArrayView head, std::int64_t fileSize, QSize corner);

// A PNG or JPEG picture that a BMP file holds in place of its own pixels.
struct BmpWrapped {
    QByteArray format;    // "png" or "jpeg"
    QByteArrayView bytes; // the wrapped file, within the BMP file's bytes
};

// The picture the BMP file wraps, for a reader of its own format; nothing for any other file.
// decodeBmp gives such a file as BmpFaultKind::Wrapped.
std::optional<BmpWrapped> bmpWrappedPicture(QByteArrayView bytes);

// The headers encodeBmp24 writes before the rows of a width x height picture.
QByteArray bmp24Headers(int width, int height);

// Where the rows of an uncompressed 24-bit BMP lie: such rows are stored exactly as
// encodeBmp24 writes them, so they can be worked on a band at a time without decoding the
// picture whole.
struct Bmp24Rows {
    int width = 0;
    int height = 0;
    std::int64_t pixelOffset = 0;
    std::int64_t rowBytes = 0;  // padding included
    bool topDown = false;       // the top row first, where most BMPs store the bottom row first
};

// The rows of the file whose first bytes are `head`, when it is such a BMP of at most
// `maxPixels` pixels, with every row's bytes within `fileSize`; nothing for any other file.
std::optional<Bmp24Rows> bmp24RowsOf(QByteArrayView head, std::int64_t fileSize,
                                     std::int64_t maxPixels = maxPicturePixels());

// How a BMP file stores its pixels, for changing only the bytes of the colors that change.
enum class BmpPixelKind {
    Palette,  // 1, 4 or 8 bits a pixel, uncompressed or RLE: the colors are the palette's entries
    Direct,   // 16, 24 or 32 bits a pixel, uncompressed: each pixel holds its color
    Other,    // anything else: RLE24, embedded PNG or JPEG, 2 or 64 bits
};

struct BmpLayout {
    BmpPixelKind kind = BmpPixelKind::Other;
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::int64_t paletteOffset = 0;
    int paletteEntrySize = 4;  // 3 for an OS/2 1.x file
    int paletteEntries = 0;    // the entries the reader uses
    std::int64_t pixelOffset = 0;
    std::int64_t rowBytes = 0;  // of an uncompressed row, padding included
    std::array<std::uint32_t, 3> masks{};  // red, green, blue of a Direct pixel of 16 or 32 bits
};

// The layout of a BMP file whose headers the reader accepts; for a Direct file every row lies
// within the bytes. Nothing for any other file.
std::optional<BmpLayout> bmpLayoutOf(QByteArrayView bytes);

// The colors of a Palette layout's entries that the reader uses, in index order.
std::vector<ColorValue> bmpPaletteColors(QByteArrayView bytes, const BmpLayout& layout);

// The 16- or 32-bit pixel value that the reader shows exactly as `color`, or nothing when the
// layout's masks cannot hold that color.
std::optional<std::uint32_t> bmpPixelValueOf(const BmpLayout& layout, QRgb color);

}  // namespace tintora
