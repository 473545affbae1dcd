#include "bmp/bmp.h"

#include "bmp/bmp_header.h"
#include "bmp/bmp_rows.h"

#include <algorithm>

namespace tintora {

std::optional<std::vector<ByteRange>> bmpTopLeftRanges(QByteArrayView head, std::int64_t fileSize, QSize corner)
{
    if (!looksLikeBmp(head)) {
        return std::nullopt;
    }
    const auto read = bmp::readBmpHeader(head);
    if (!read) {
        return std::nullopt;
    }
    const bmp::BmpHeader& header = read.value();
    const bool uncompressed =
        header.compression == bmp::Compression::None || header.compression == bmp::Compression::BitFields;
    // Whatever else the decoder would find wrong with the file, it finds in the whole of it.
    if (!uncompressed || header.pixelOffset >= fileSize
        || header.pixelOffset + bmp::uncompressedDataSize(header) > fileSize) {
        return std::nullopt;
    }
    // The headers, masks and palette, then the rows of the corner, each whole.
    std::vector<ByteRange> ranges{{0, std::max<std::int64_t>(header.pixelOffset, head.size())}};
    const std::int64_t stride = bmp::rowStride(header.width, header.bitCount);
    const int rows = std::min(corner.height(), header.height);
    for (int y = 0; y < rows; ++y) {
        const std::int64_t row = header.topDown ? y : header.height - 1 - y;
        const std::int64_t at = header.pixelOffset + row * stride;
        ranges.push_back({at, std::min(stride, fileSize - at)});
    }
    return ranges;
}

}  // namespace tintora
