/*
 * Works through a large PNG a band of rows at a time, to rewrite it in new colors, count its
 * colors or cut a piece out of it. PngSheet::open checks the header, walks the chunks and notes
 * the file's version; the sheet it returns owns the descriptor. Each of the three jobs then starts
 * a decoder of its own on that descriptor and takes the rows from the top. Before returning a
 * result, each compares the file with the noted version, so that a change during the work ends in
 * a fault. recolorInto also relies on the chunk list from open to keep the other chunks in their
 * order.
 */
#include "cli/png_sheet_stream.h"

#include "cli/positioned_io.h"
#include "engine/census.h"
#include "pictures/png_encoder.h"
#include "pictures/png_file_rows.h"
#include "pictures/sheet_bounds.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tintora {
namespace {

constexpr int TruecolorType = 2;
constexpr int TruecolorAlphaType = 6;
// The longest side a PNG may have.
constexpr quint32 PngMaxSide = 0x7fffffff;
// Rows counted at once: a few megabytes of a sheet of any width worth streaming.
constexpr int CountedRows = 64;
// The buffer for copying chunks, so that a chunk of any length passes through one mebibyte of
// memory.
constexpr std::size_t CopyBytes = std::size_t{1} << 20;

// The visible pixels of RGBA rows recolored where they lie; a pixel with alpha 0 keeps its bytes.
std::int64_t recolorRgbaRows(std::uint8_t* bytes, std::size_t pixels, int channels, std::vector<ColorValue>& colors,
                             std::span<const ConversionRule> rules)
{
    // `colors` is the caller's scratch buffer, kept from band to band to spare an allocation for
    // each.
    colors.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = bytes + i * static_cast<std::size_t>(channels);
        // Red goes into the lowest byte: R 255, G 128, B 0 gives 0x0080FF. The write-back below
        // takes the bytes out in the same order.
        colors[i] = static_cast<ColorValue>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
    convertColors(colors, rules);
    std::int64_t changed = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = bytes + i * static_cast<std::size_t>(channels);
        // convertColors has overwritten `colors`, so the old color is built again from the bytes,
        // which are still untouched. Pixels with alpha 0 were converted along with the rest, and
        // their result is dropped here.
        const auto old = static_cast<ColorValue>(p[0] | (p[1] << 8) | (p[2] << 16));
        if (colors[i] == old || (channels == 4 && p[3] == 0)) {
            continue;
        }
        ++changed;
        p[0] = static_cast<std::uint8_t>(colors[i]);
        p[1] = static_cast<std::uint8_t>(colors[i] >> 8);
        p[2] = static_cast<std::uint8_t>(colors[i] >> 16);
    }
    return changed;
}

}  // namespace

// Lists the chunks from their heads alone, without reading their data or checksums. Stopping early
// leaves `whole` false but keeps the chunks found so far, which lets open compare two walks of a
// file that may be changing.
PngSheet::ChunkWalk PngSheet::walkChunks(int fd, std::int64_t fileBytes, Use use)
{
    ChunkWalk walk;
    for (std::int64_t at = 8;;) {
        char chunkHead[8];
        // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of checksum. IHDR at 8
        // with 13 bytes of data therefore ends at 8 + 12 + 13 = 33, where the next one starts.
        if (at + 12 > fileBytes || !readAt(fd, chunkHead, 8, at)) {
            return walk;
        }
        Chunk chunk{QByteArray(chunkHead + 4, 4), at, qFromBigEndian<quint32>(chunkHead)};
        // A transparent color could be met by a new color, and the frames of an animation would keep their old colors.
        if (chunk.end() > fileBytes || (use == Use::Recolor && (chunk.type == "tRNS" || chunk.type == "acTL"))) {
            return walk;
        }
        at = chunk.end();
        walk.chunks.push_back(chunk);
        if (chunk.type == "IEND") {
            break;
        }
    }
    // Reached only through IEND. Without an IDAT, recolorInto would have no place to write the
    // image data.
    walk.whole = std::any_of(walk.chunks.begin(), walk.chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; });
    return walk;
}

// Until the PngSheet is constructed at the end, the descriptor belongs to this function, so each
// return after the opening must close it first.
PngSheet::Opened PngSheet::open(const QString& name, Use use)
{
    const int fd = openStreamedInput(name);
    if (fd < 0) {
        return std::optional<PngSheet>();
    }
    struct stat st {};
    char head[33];
    // Taken before any byte is read, so that a change made while the chunks are walked shows too.
    const std::optional<FileVersion> version = fileVersion(fd);
    // The 33 bytes are the signature and the whole IHDR chunk. Counted from the file's start, the
    // width lies at 16, the height at 20, the bit depth at 24, the color type at 25 and the
    // interlace method at 28.
    if (!version || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 33 || !readAt(fd, head, 33, 0)
        || QByteArrayView(head, 8) != QByteArrayView("\x89PNG\r\n\x1a\n", 8) || QByteArrayView(head + 12, 4) != "IHDR") {
        ::close(fd);
        return std::optional<PngSheet>();
    }
    // A side of more than 2^31 - 1 is outside the format: no sheet, and the ordinary way says why.
    const quint32 width = qFromBigEndian<quint32>(head + 16);
    const quint32 height = qFromBigEndian<quint32>(head + 20);
    const bool sidesFit = width <= PngMaxSide && height <= PngMaxSide;
    // With both sides below 2^31 the product stays below 2^62 and cannot overflow.
    const std::int64_t pixels = sidesFit ? std::int64_t{width} * height : 0;
    const int depth = static_cast<uchar>(head[24]);
    const int type = static_cast<uchar>(head[25]);
    const bool interlaced = head[28] != 0;
    bool taken = sidesFit && pixels <= MaxSheetPixels && beyondWholeRead(pixels, st.st_size) && depth <= 8 && !interlaced;
    // Recoloring changes the stored bytes where they lie, three or four to a pixel, so it needs
    // 8-bit truecolor. Counting has its rows converted to RGBA and can take palettes, grey and
    // lower depths too.
    if (use == Use::Recolor) {
        taken = taken && depth == 8 && (type == TruecolorType || type == TruecolorAlphaType);
    }
    if (!taken) {
        ::close(fd);
        return std::optional<PngSheet>();
    }
    // A file whose chunks do not hold together takes the ordinary way, unless they were a write
    // met part-way: then the file is of another version now, or a second look finds its chunks
    // otherwise. Read whole, such a sheet would be refused for its size, not for the change.
    const ChunkWalk walk = walkChunks(fd, st.st_size, use);
    if (!walk.whole) {
        struct stat now {};
        // The second walk uses the size the file has now, not the one from before, so a file that
        // has grown meanwhile can show more chunks than the first walk found.
        const bool changing = fileVersion(fd) != version || ::fstat(fd, &now) != 0 || walkChunks(fd, now.st_size, use) != walk;
        ::close(fd);
        if (changing) {
            return PictureFault{PictureFaultKind::ChangedWhileRead, name, {}};
        }
        return std::optional<PngSheet>();
    }
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    return std::optional<PngSheet>(PngSheet(fd, name, walk.chunks, *version, size));
}

// Takes over `fd`, which the destructor closes.
PngSheet::PngSheet(int fd, QString name, std::vector<Chunk> chunks, FileVersion version, QSize size)
    : m_fd(fd), m_name(std::move(name)), m_chunks(std::move(chunks)), m_fileBytes(version.size), m_version(version),
      m_size(size)
{
}

// The source is left with -1, so that its destructor does not close the descriptor now held here.
PngSheet::PngSheet(PngSheet&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_name(std::move(other.m_name)), m_chunks(std::move(other.m_chunks)),
      m_fileBytes(other.m_fileBytes), m_version(other.m_version), m_size(other.m_size)
{
}

PngSheet::~PngSheet()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// Chooses the fault for a decoder's complaint: if the file is no longer the version opened, the
// change is blamed, whatever `why` says; otherwise the file counts as damaged.
PictureFault PngSheet::readFault(const QString& why) const
{
    // Its chunks ran to IEND within the file when it was opened.
    if (why == QLatin1String("the file is cut short") || fileVersion(m_fd) != m_version) {
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    return PictureFault{PictureFaultKind::Damaged, m_name, why};
}

// Meant for the end of a job, once the rows are read. The version alone settles it unless the file
// had been changed shortly before it was opened; then the decoder must also find the bytes still
// as it took them.
bool PngSheet::unchanged(const PngFileRows& rows) const
{
    return fileVersion(m_fd) == m_version && (!changedLately(m_version) || rows.stillAsTaken());
}

// On a fault, `out` is left as far as it was written; removing it is up to the caller.
Result<std::int64_t, PictureFault> PngSheet::recolorInto(int out, const QString& outName,
                                                         std::span<const ConversionRule> rules,
                                                         const ReadWatch& read) const
{
    // The position in `out` of the next byte. Writes name their position, so each one must be
    // followed by moving this on by its size.
    std::int64_t written = 0;
    std::vector<char> copy(CopyBytes);
    // A chunk copied as it is, in pieces.
    const auto copyChunk = [&](const Chunk& chunk) -> Result<void, PictureFault> {
        // Runs from the length field through the checksum, which stays valid because no byte
        // between them changes.
        for (std::int64_t at = chunk.offset; at < chunk.end();) {
            const std::int64_t size = std::min<std::int64_t>(static_cast<std::int64_t>(copy.size()), chunk.end() - at);
            if (!readAt(m_fd, copy.data(), size, at)) {
                return PictureFault{PictureFaultKind::ReadFailed, m_name, systemReason(errno)};
            }
            if (!writeAt(out, copy.data(), size, written)) {
                return PictureFault{PictureFaultKind::WriteFailed, outName, systemReason(errno)};
            }
            at += size;
            written += size;
        }
        return {};
    };
    if (!writeAt(out, "\x89PNG\r\n\x1a\n", 8, 0)) {
        return PictureFault{PictureFaultKind::WriteFailed, outName, systemReason(errno)};
    }
    written = 8;
    // The rows are wanted as stored because IHDR is copied unchanged: the samples written must
    // have the layout it declares.
    auto rows = PngFileRows::open(m_fd, PngFileRows::Samples::AsStored);
    if (!rows) {
        return readFault(rows.fault());
    }
    PngFileRows& file = **rows;
    const int channels = file.header().colorType == TruecolorAlphaType ? 4 : 3;
    PngImageDataWriter data(file.header().height, file.rowBytes(), channels);
    std::vector<std::uint8_t> band;
    std::vector<ColorValue> colors;
    QByteArray idat;
    std::int64_t changed = 0;
    bool dataWritten = false;
    for (const Chunk& chunk : m_chunks) {
        if (chunk.type != "IDAT") {
            TINTORA_TRY(copyChunk(chunk));
            continue;
        }
        // The first IDAT is replaced by the whole new image data and later ones are skipped. IHDR,
        // IDAT, IDAT, IEND thus becomes IHDR, the new IDAT chunks, IEND.
        if (dataWritten) {
            continue;
        }
        dataWritten = true;
        // The writer sets the size of each band, and 0 ends the loop. It has to be asked again
        // after each add, as the answer depends on the rows it already has.
        for (int wanted = data.rowsWanted(); wanted > 0; wanted = data.rowsWanted()) {
            if (read.givenUp()) {
                return tooSlowFault(m_name);
            }
            band.resize(static_cast<std::size_t>(wanted) * static_cast<std::size_t>(file.rowBytes()));
            if (const auto decoded = file.read(band.data(), wanted); !decoded) {
                return readFault(decoded.fault());
            }
            read.progressed();
            changed += recolorRgbaRows(band.data(), static_cast<std::size_t>(wanted) * file.header().width, channels,
                                       colors, rules);
            // Emptied for each band, so that no bytes already written go out twice.
            idat.clear();
            if (!data.add(band.data(), idat)) {
                return PictureFault{PictureFaultKind::WriteFailed, outName, QStringLiteral("out of memory")};
            }
            if (!writeAt(out, idat.constData(), idat.size(), written)) {
                return PictureFault{PictureFaultKind::WriteFailed, outName, systemReason(errno)};
            }
            ::sync_file_range(out, written, idat.size(), SYNC_FILE_RANGE_WRITE);
            // The call above starts writing this range to disk without waiting for it, and its
            // result is ignored because it only spreads the load. It needs the band's start, so
            // the position moves on after it.
            written += idat.size();
        }
    }
    // Checked only after the last chunk, so it also covers the chunks copied after the image data.
    if (!unchanged(file)) {
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    return changed;
}

// Colors reach `tally` band by band, so after a fault it already holds part of the sheet and must
// not be taken for a full count. A null `read` means no time limit.
Result<std::int64_t, PictureFault> PngSheet::countColors(EveryColorTally& tally, const ReadWatch* read) const
{
    auto rows = PngFileRows::open(m_fd, PngFileRows::Samples::Rgba8);
    if (!rows) {
        return readFault(rows.fault());
    }
    PngFileRows& file = **rows;
    const int width = file.header().width;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(file.rowBytes()) * CountedRows);
    std::vector<ColorValue> visible;
    visible.reserve(static_cast<std::size_t>(width) * CountedRows);
    std::int64_t transparent = 0;
    for (int y = 0; y < file.header().height; y += CountedRows) {
        if (read != nullptr && read->givenUp()) {
            return tooSlowFault(m_name);
        }
        // The last band may be shorter: a height of 100 is read as 64 rows and then 36.
        const int count = std::min(CountedRows, file.header().height - y);
        if (const auto decoded = file.read(band.data(), count); !decoded) {
            return readFault(decoded.fault());
        }
        visible.clear();
        const std::size_t pixels = static_cast<std::size_t>(count) * static_cast<std::size_t>(width);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = band.data() + 4 * i;
            if (p[3] == 0) {
                ++transparent;
            } else {
                visible.push_back(static_cast<ColorValue>(p[0] | (p[1] << 8) | (p[2] << 16)));
            }
        }
        tally.add(visible);
        if (read != nullptr) {
            read->progressed();
        }
    }
    if (!unchanged(file)) {
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    return transparent;
}

// Rows can only be decoded from the top, so the cost grows with the piece's bottom edge, not with
// its height; rows below the piece are not read.
Result<QImage, PictureFault> PngSheet::readPiece(QRect piece, const ReadWatch* read) const
{
    auto rows = PngFileRows::open(m_fd, PngFileRows::Samples::Rgba8);
    if (!rows) {
        return readFault(rows.fault());
    }
    QImage image(piece.size(), QImage::Format_ARGB32);
    std::vector<std::uint8_t> row(static_cast<std::size_t>((*rows)->rowBytes()));
    for (int y = 0; y <= piece.bottom(); ++y) {
        if (read != nullptr && read->givenUp()) {
            return tooSlowFault(m_name);
        }
        if (const auto decoded = (*rows)->read(row.data(), 1); !decoded) {
            return readFault(decoded.fault());
        }
        // Rows are read singly here, and progress is told once in 64 of them. Rows above the piece
        // count too, or a piece far down could look stalled.
        if (read != nullptr && y % CountedRows == 0) {
            read->progressed();
        }
        if (y < piece.top()) {
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - piece.top()));
        // Four bytes a pixel: a piece starting at column 10 begins at byte 40 of the row.
        const std::uint8_t* p = row.data() + 4 * static_cast<std::size_t>(piece.left());
        for (int x = 0; x < piece.width(); ++x, p += 4) {
            line[x] = qRgba(p[0], p[1], p[2], p[3]);
        }
    }
    if (!unchanged(**rows)) {
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    return image;
}

}  // namespace tintora
