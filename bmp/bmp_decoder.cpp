#include "bmp/bmp.h"

#include "bmp/bmp_fault.h"
#include "bmp/bmp_header.h"
#include "bmp/bmp_palette.h"
#include "bmp/bmp_rle.h"
#include "bmp/bmp_rows.h"

#include <QImageReader>

#include <algorithm>
#include <limits>
#include <optional>

namespace tintora {

namespace {

using bmp::BmpHeader;
using bmp::Compression;
using bmp::isRle;

// 256 MB of RGB32 pixels, and never more than Qt would allocate for a picture of another format.
constexpr std::int64_t ownMaxPixels = std::int64_t{1} << 26;

// A pair of RLE bytes paints at most 255 pixels; a large picture that is mostly skipped pixels
// is not worth a larger allocation than its stream could fill. Small pictures are always
// allowed, as a few bytes of deltas and an end marker legitimately leave most of them skipped.
constexpr std::int64_t maxRlePixelsPerByte = 128;
constexpr std::int64_t rlePixelsAlwaysAllowed = std::int64_t{1} << 20;

// Checked before anything is allocated.
bmp::Check checkImageSize(QByteArrayView bytes, const BmpHeader& header)
{
    const std::int64_t pixels = std::int64_t{header.width} * header.height;
    const std::int64_t dataBytes = bytes.size() - header.pixelOffset;
    if (dataBytes == 0) {
        return bmp::cutShort();
    }
    const bool rleTooLarge = isRle(header.compression) && pixels > rlePixelsAlwaysAllowed
        && pixels > dataBytes * maxRlePixelsPerByte;
    if (pixels > maxPicturePixels() || rleTooLarge) {
        return bmp::tooLarge(header.width, header.height);
    }
    if (!isRle(header.compression) && bmp::uncompressedDataSize(header) > dataBytes) {
        return bmp::cutShort();
    }
    return {};
}

// Paints the picture's top-left corner that `image` holds, its indices shown through `palette`.
bmp::Check paintPixels(QByteArrayView bytes, const BmpHeader& header, const bmp::Palette& palette,
                       QRgb skipped, QImage& image)
{
    if (!isRle(header.compression)) {
        bmp::decodeUncompressed(bytes, header, palette, image);
        return {};
    }
    // Pixels an RLE stream skips stay `skipped`; uncompressed rows cover every pixel.
    image.fill(skipped);
    return bmp::decodeRle(bytes.sliced(header.pixelOffset), header.compression, palette,
                          {header.width, header.height}, image);
}

BmpDecode decodePixels(QByteArrayView bytes, const BmpHeader& header, QSize corner)
{
    QImage image(corner, QImage::Format_RGB32);
    if (image.isNull()) {
        return bmp::tooLarge(header.width, header.height);
    }
    if (const bmp::Check painted = paintPixels(bytes, header, bmp::readPalette(bytes, header), qRgb(0, 0, 0), image);
        !painted) {
        return painted.fault();
    }
    return image;
}

}  // namespace

std::int64_t maxPicturePixels()
{
    const std::int64_t qtLimitBytes = std::int64_t{QImageReader::allocationLimit()} * 1024 * 1024;
    return qtLimitBytes > 0 ? std::min(ownMaxPixels, qtLimitBytes / 4) : ownMaxPixels;
}

bool looksLikeBmp(QByteArrayView bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

bool everyPixelShowsAPaletteEntry(QByteArrayView bytes)
{
    const std::optional<BmpLayout> layout = looksLikeBmp(bytes) ? bmpLayoutOf(bytes) : std::nullopt;
    if (!layout || layout->kind != BmpPixelKind::Palette) {
        return false;
    }
    const BmpHeader header = bmp::readBmpHeader(bytes).value();
    if (!checkImageSize(bytes, header)) {
        return false;
    }
    const int entries = bmp::paletteEntryCount(header);
    if (!isRle(header.compression) && entries == 1 << header.bitCount) {
        return true;  // every index has its entry, and uncompressed rows paint every pixel
    }
    // The pixels decoded with each given entry opaque and everything else transparent.
    bmp::Palette probe{};
    std::fill_n(probe.begin(), entries, QRgb{0xFFFFFFFF});
    QImage image(header.width, header.height, QImage::Format_ARGB32);
    if (image.isNull()) {
        return false;
    }
    if (!paintPixels(bytes, header, probe, qRgba(0, 0, 0, 0), image)) {
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 0; })) {
            return false;
        }
    }
    return true;
}

BmpDecode decodeBmp(QByteArrayView bytes)
{
    return decodeBmpTopLeft(bytes, QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

BmpDecode decodeBmpTopLeft(QByteArrayView bytes, QSize corner)
{
    if (!looksLikeBmp(bytes)) {
        return BmpFault{BmpFaultKind::NotBmp, {}};
    }
    const auto read = bmp::readBmpHeader(bytes);
    if (!read) {
        return read.fault();
    }
    const BmpHeader& header = read.value();
    // An embedded color profile is not applied: the stored values are what the artist drew,
    // and color management would change them. A wrapped picture is its own format's to read.
    if (header.compression == Compression::Png || header.compression == Compression::Jpeg) {
        return BmpFault{BmpFaultKind::Wrapped, header.compression == Compression::Png ? QStringLiteral("a PNG picture")
                                                                                     : QStringLiteral("a JPEG picture")};
    }
    if (const bmp::Check size = checkImageSize(bytes, header); !size) {
        return size.fault();
    }
    return decodePixels(bytes, header, corner.boundedTo(QSize(header.width, header.height)));
}

}  // namespace tintora
