/*
 * Splits a PNG into a list of its chunks and builds single chunks for writing. The walk checks
 * only the framing, that is signature, lengths and a leading header, and does not compare
 * checksums. The list holds types and offsets rather than data, so it is of use only together with
 * the bytes it was made from.
 */
#include "pictures/png_chunks.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace tintora {
namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";

// Checks no bounds: the caller makes sure that four bytes follow `at`.
std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<std::uint32_t>(bytes.data() + at);
}

}  // namespace

// Gives the first chunk of that type, or null; the pointer leads into `chunks` and lasts only
// while that vector is unchanged.
const PngChunk* findPngChunk(const std::vector<PngChunk>& chunks, QByteArrayView type)
{
    const auto found = std::find_if(chunks.begin(), chunks.end(), [&](const PngChunk& c) { return c.type == type; });
    return found == chunks.end() ? nullptr : &*found;
}

bool looksLikePng(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(Signature, PngSignatureBytes));
}

Result<std::vector<PngChunk>, QString> pngChunks(QByteArrayView bytes)
{
    if (!looksLikePng(bytes)) {
        return QStringLiteral("not a PNG file");
    }
    std::vector<PngChunk> chunks;
    qsizetype at = PngSignatureBytes;
    // Stops at the first IEND, so bytes after it are ignored.
    while (chunks.empty() || chunks.back().type != "IEND") {
        // Length, type and checksum take 12 bytes even when a chunk has no data.
        if (bytes.size() - at < 12) {
            return QStringLiteral("the file is cut short");
        }
        const std::uint32_t length = bigEndian32(bytes, at);
        // With 20 bytes left, a length of 8 fits and 9 does not. The check above keeps the
        // subtraction from going negative before the cast.
        if (length > static_cast<std::uint64_t>(bytes.size() - at - 12)) {
            return QStringLiteral("the file is cut short");  // a chunk runs past its end
        }
        chunks.push_back({QByteArray(bytes.data() + at + 4, 4), at, static_cast<qsizetype>(length)});
        at = chunks.back().endOffset();
    }
    // The fixed length of 13 is what lets pngHeaderOf read its fields without checks.
    if (chunks.front().type != "IHDR" || chunks.front().length != 13) {
        return QStringLiteral("the file does not start with its header");
    }
    return chunks;
}

std::uint32_t pngChunkCrc(QByteArrayView type, QByteArrayView data)
{
    // The checksum covers type and data but not the length field.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
    // zlib takes a null buffer for a request of the initial value.
    if (!data.isEmpty()) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<z_size_t>(data.size()));
    }
    return static_cast<std::uint32_t>(crc);
}

// `type` must hold four bytes. For 13 bytes of data the chunk is 25 long, with its checksum at
// offset 21.
QByteArray pngChunk(QByteArrayView type, QByteArrayView data)
{
    QByteArray chunk(12 + data.size(), Qt::Uninitialized);
    qToBigEndian(static_cast<std::uint32_t>(data.size()), chunk.data());
    std::memcpy(chunk.data() + 4, type.data(), 4);
    // An empty chunk (IEND) may come with no bytes at all, and memcpy takes no null pointer.
    if (!data.isEmpty()) {
        std::memcpy(chunk.data() + 8, data.data(), static_cast<std::size_t>(data.size()));
    }
    qToBigEndian(pngChunkCrc(type, data), chunk.data() + 8 + data.size());
    return chunk;
}

// Needs a list that pngChunks returned for these same bytes.
PngHeader pngHeaderOf(QByteArrayView bytes, const std::vector<PngChunk>& chunks)
{
    const qsizetype at = chunks.front().dataOffset();
    return {.width = static_cast<int>(bigEndian32(bytes, at)),
            .height = static_cast<int>(bigEndian32(bytes, at + 4)),
            .bitDepth = static_cast<uchar>(bytes[at + 8]),
            .colorType = static_cast<uchar>(bytes[at + 9]),
            .interlace = static_cast<uchar>(bytes[at + 12])};
}

}  // namespace tintora
