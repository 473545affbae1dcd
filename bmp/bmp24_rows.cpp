#include "bmp/bmp.h"

#include "bmp/bmp_header.h"
#include "bmp/bmp_rows.h"

namespace tintora {

std::optional<Bmp24Rows> bmp24RowsOf(QByteArrayView head, std::int64_t fileSize, std::int64_t maxPixels)
{
    if (!looksLikeBmp(head) || head.size() > fileSize) {
        return std::nullopt;
    }
    const auto read = bmp::readBmpHeader(head);
    if (!read) {
        return std::nullopt;
    }
    const bmp::BmpHeader& header = read.value();
    if (header.compression != bmp::Compression::None || header.bitCount != 24) {
        return std::nullopt;
    }
    const std::int64_t rowBytes = bmp::rowStride(header.width, header.bitCount);
    // Every row whole, the last one's padding too, so no band ever reads past the end.
    if (std::int64_t{header.width} * header.height > maxPixels
        || header.pixelOffset + rowBytes * header.height > fileSize) {
        return std::nullopt;
    }
    return Bmp24Rows{header.width, header.height, header.pixelOffset, rowBytes, header.topDown};
}

}  // namespace tintora
