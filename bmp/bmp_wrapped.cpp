/*
 * Finds a PNG or JPEG picture embedded in a BMP and gives its format name and bytes, or nothing
 * for any other compression.
 */
#include "bmp/bmp.h"

#include "bmp/bmp_header.h"

namespace tintora {

std::optional<BmpWrapped> bmpWrappedPicture(QByteArrayView bytes)
{
    if (!looksLikeBmp(bytes)) {
        return std::nullopt;
    }
    const auto read = bmp::readBmpHeader(bytes);
    if (!read) {
        return std::nullopt;
    }
    const bmp::BmpHeader& header = read.value();
    const bool png = header.compression == bmp::Compression::Png;
    if (!png && header.compression != bmp::Compression::Jpeg) {
        return std::nullopt;
    }
    QByteArrayView data = bytes.sliced(header.pixelOffset);
    // A size of 0, or one beyond the end of the file, leaves everything from the pixel offset on.
    if (header.imageSize != 0 && header.imageSize < data.size()) {
        data = data.first(header.imageSize);
    }
    return BmpWrapped{png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"), data};
}

}  // namespace tintora
