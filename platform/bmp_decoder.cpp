#include "platform/bmp_decoder.h"

#include "platform/bmp_color_profile.h"
#include "platform/bmp_embedded.h"
#include "platform/bmp_header.h"
#include "platform/bmp_palette.h"
#include "platform/bmp_rle.h"
#include "platform/bmp_rows.h"

namespace tintora {

namespace {

using bmp::BmpHeader;
using bmp::Compression;
using bmp::isRle;

// 256 MB of RGB32 pixels.
constexpr std::int64_t maxPixels = std::int64_t{1} << 26;
// A pair of RLE bytes paints at most 255 pixels; a large picture that is mostly skipped pixels
// is not worth a larger allocation than its stream could fill. Small pictures are always
// allowed, as a few bytes of deltas and an end marker legitimately leave most of them skipped.
constexpr std::int64_t maxRlePixelsPerByte = 128;
constexpr std::int64_t rlePixelsAlwaysAllowed = std::int64_t{1} << 20;

BmpDecodeResult failure(const QString& reason)
{
    return {QImage(), reason};
}

// Checked before anything is allocated.
QString checkImageSize(QByteArrayView bytes, const BmpHeader& header)
{
    const std::int64_t pixels = std::int64_t{header.width} * header.height;
    const std::int64_t dataBytes = bytes.size() - header.pixelOffset;
    if (dataBytes == 0) {
        return QStringLiteral("damaged: the file is cut short");
    }
    const bool rleTooLarge = isRle(header.compression) && pixels > rlePixelsAlwaysAllowed
        && pixels > dataBytes * maxRlePixelsPerByte;
    if (pixels > maxPixels || rleTooLarge) {
        return QStringLiteral("damaged: the image is too large");
    }
    if (!isRle(header.compression) && bmp::uncompressedDataSize(header) > dataBytes) {
        return QStringLiteral("damaged: the file is cut short");
    }
    return {};
}

BmpDecodeResult decodePixels(QByteArrayView bytes, const BmpHeader& header)
{
    QImage image(header.width, header.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return failure(QStringLiteral("damaged: the image is too large"));
    }
    // Pixels an RLE stream skips stay this fixed color.
    image.fill(qRgb(0, 0, 0));
    const bmp::Palette palette = bmp::readPalette(bytes, header);
    if (isRle(header.compression)) {
        const QString reason =
            bmp::decodeRle(bytes.sliced(header.pixelOffset), header.compression, palette, image);
        if (!reason.isEmpty()) {
            return failure(reason);
        }
    } else {
        bmp::decodeUncompressed(bytes, header, palette, image);
    }
    return {image, {}};
}

}  // namespace

bool looksLikeBmp(QByteArrayView bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

BmpDecodeResult decodeBmp(QByteArrayView bytes)
{
    if (!looksLikeBmp(bytes)) {
        return failure(QStringLiteral("not a BMP file"));
    }
    const bmp::HeaderResult read = bmp::readBmpHeader(bytes);
    if (!read.reason.isEmpty()) {
        return failure(read.reason);
    }
    const BmpHeader& header = read.header;
    if (bmp::hasForeignColorProfile(bytes, header)) {
        return failure(QStringLiteral("unsupported color profile (not sRGB)"));
    }
    if (header.compression == Compression::Png || header.compression == Compression::Jpeg) {
        return bmp::decodeEmbedded(bytes, header);
    }
    if (QString reason = checkImageSize(bytes, header); !reason.isEmpty()) {
        return failure(reason);
    }
    return decodePixels(bytes, header);
}

}  // namespace tintora
