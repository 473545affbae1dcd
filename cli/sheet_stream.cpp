#include "cli/sheet_stream.h"

#include "cli/positioned_io.h"
#include "engine/census.h"
#include "engine/worker_pool.h"
#include "pictures/file_status.h"
#include "pictures/picture_file.h"
#include "pictures/timed_read.h"
#include "pictures/sheet_bounds.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tintora {
namespace {

// Smaller pictures are read whole: streaming would win them nothing.
constexpr std::int64_t StreamedPixels = StreamedSheetPixels;
// About a megabyte a band for a 4096-pixel-wide sheet: small enough that the first band
// reaches the disk early, large enough that a band costs far more than taking it.
constexpr int BandRows = 64;
// The headers and masks of any BMP that can be streamed lie well within this.
constexpr std::int64_t HeadBytes = 4096;

// One stored row recolored where it lies: its B, G, R bytes; its padding stays as it was.
std::int64_t recolorRow(char* stored, std::span<ColorValue> row, std::span<const ConversionRule> rules)
{
    // Plain char may be signed: a byte of 0x80 or more would then sign-extend and fill the other
    // channels with ones.
    auto* p = reinterpret_cast<unsigned char*>(stored);
    for (std::size_t x = 0; x < row.size(); ++x) {
        // Red goes into the lowest byte: stored B, G, R of 0x10, 0x20, 0x30 become 0x102030.
        row[x] = static_cast<ColorValue>(p[3 * x + 2] | (p[3 * x + 1] << 8) | (p[3 * x] << 16));
    }
    const std::int64_t changed = convertColors(row, rules);
    for (std::size_t x = 0; x < row.size(); ++x) {
        p[3 * x + 0] = static_cast<unsigned char>(row[x] >> 16);
        p[3 * x + 1] = static_cast<unsigned char>(row[x] >> 8);
        p[3 * x + 2] = static_cast<unsigned char>(row[x]);
    }
    return changed;
}

// Whether a sheet of `pixels` in a file of `fileBytes` is taken a band at a time, asked `when`.
bool streamedWhen(SheetStreaming when, std::int64_t pixels, std::int64_t fileBytes)
{
    switch (when) {
    case SheetStreaming::WhenWorthIt:
        return pixels >= StreamedPixels || beyondWholeRead(pixels, fileBytes);
    case SheetStreaming::BeyondWholeRead:
        return beyondWholeRead(pixels, fileBytes);
    case SheetStreaming::AtAnySize:
        return true;
    }
    return false;
}

}  // namespace

std::optional<SheetFile> SheetFile::open(const QString& name, SheetStreaming when)
{
    const int fd = openStreamedInput(name);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    QByteArray head(HeadBytes, Qt::Uninitialized);
    std::optional<Bmp24Rows> rows;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.truncate(std::min<std::int64_t>(HeadBytes, st.st_size));
        if (readAt(fd, head.data(), head.size(), 0)) {
            rows = bmp24RowsOf(head, st.st_size, MaxSheetPixels);
        }
    }
    const std::int64_t pixels = rows ? std::int64_t{rows->width} * rows->height : 0;
    const bool streamed = streamedWhen(when, pixels, st.st_size);
    const std::optional<FileVersion> version = rows && streamed ? fileVersion(fd) : std::nullopt;
    if (!version) {
        ::close(fd);
        return std::nullopt;
    }
    return SheetFile(fd, *rows, *version, name);
}

// The source is left with -1, which its destructor skips, so the descriptor is closed once.
SheetFile::SheetFile(SheetFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_rows(other.m_rows), m_fileBytes(other.m_fileBytes),
      m_version(other.m_version), m_name(std::move(other.m_name))
{
}

SheetFile::~SheetFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// The written file is the input's size: its headers, resolution and whatever else lies outside
// the rows stay byte for byte.
std::int64_t SheetFile::outputBytes() const
{
    return m_fileBytes;
}

SheetFile::BandEnd SheetFile::copyAllButRows(int out) const
{
    // With rows at offset 54, 12 bytes each and 2 of them, rowsEnd is 78: an 80-byte file has
    // bytes 0 to 53 and 78 to 79 copied here. The second range is empty when the rows end the
    // file.
    const std::int64_t rowsEnd = m_rows.pixelOffset + m_rows.rowBytes * m_rows.height;
    for (const auto& [from, to] : {std::pair{std::int64_t{0}, m_rows.pixelOffset}, std::pair{rowsEnd, m_fileBytes}}) {
        std::vector<char> bytes(static_cast<std::size_t>(to - from));
        if (!readAt(m_fd, bytes.data(), to - from, from)) {
            return BandEnd::ReadFailed;
        }
        if (!writeAt(out, bytes.data(), to - from, from)) {
            return BandEnd::WriteFailed;
        }
    }
    return BandEnd::Done;
}

// The written rows lie where the stored ones do.
SheetFile::BandEnd SheetFile::recolorBand(int band, int out, std::span<const ConversionRule> rules,
                                          std::vector<char>& bytes, std::vector<ColorValue>& row,
                                          std::int64_t& changed, const ReadWatch& read,
                                          std::vector<std::size_t>& hashes) const
{
    // In a sheet of 150 rows, band 2 starts at row 128 and holds the 22 rows left.
    const int firstRow = band * BandRows;
    const int rows = std::min(BandRows, m_rows.height - firstRow);
    const std::int64_t size = m_rows.rowBytes * rows;
    const std::int64_t at = m_rows.rowBytes * firstRow;
    const std::int64_t written = m_rows.pixelOffset + at;
    if (!readAt(m_fd, bytes.data(), size, m_rows.pixelOffset + at)) {
        return BandEnd::ReadFailed;
    }
    // Hashed before the rows are recolored in this same buffer, since bandsStill compares with the
    // stored bytes. Each band has its own element, so threads need no lock.
    if (!hashes.empty()) {
        hashes[static_cast<std::size_t>(band)] = qHashBits(bytes.data(), static_cast<std::size_t>(size));
    }
    for (int r = 0; r < rows; ++r) {
        changed += recolorRow(bytes.data() + m_rows.rowBytes * r, row, rules);
    }
    if (!writeAt(out, bytes.data(), size, written)) {
        return BandEnd::WriteFailed;
    }
    // Progress is reported once the band is both read and written. The call after it starts the
    // disk write without waiting for it, and its result is ignored, so it promises nothing about
    // durability.
    read.progressed();
    ::sync_file_range(out, written, size, SYNC_FILE_RANGE_WRITE);
    return BandEnd::Done;
}

Result<std::int64_t, PictureFault> SheetFile::recolorInto(int out, const QString& outName,
                                                          std::span<const ConversionRule> rules,
                                                          const ReadWatch& read) const
{
    // errno is read straight after the failure, before another call can overwrite it.
    if (const BandEnd copied = copyAllButRows(out); copied != BandEnd::Done) {
        return copied == BandEnd::ReadFailed ? PictureFault{PictureFaultKind::ReadFailed, m_name, systemReason(errno)}
                                             : PictureFault{PictureFaultKind::WriteFailed, outName, systemReason(errno)};
    }
    // Rounded up so a partial last band counts: 150 rows give 213 / 64 = 3.
    const int bands = (m_rows.height + BandRows - 1) / BandRows;
    // Bands are taken in file order, so the disk is written nearly front to back.
    std::atomic<int> next{0};
    std::atomic<std::int64_t> changed{0};
    std::atomic<int> error{0};
    std::atomic<BandEnd> failedSide{BandEnd::Done};
    // A sheet changed a moment ago may still be being written, with no new time to show for it
    // later: its bands are read a second time at the end, and must not have changed.
    const bool lately = changedLately(m_version);
    // Left empty for a sheet not changed lately, which also turns off hashing in recolorBand.
    std::vector<std::size_t> hashes(lately ? static_cast<std::size_t>(bands) : 0);
    const auto work = [&](int) {
        std::vector<char> bytes(static_cast<std::size_t>(m_rows.rowBytes) * BandRows);
        std::vector<ColorValue> row(static_cast<std::size_t>(m_rows.width));
        std::int64_t mine = 0;
        // The atomic increment gives each band to one thread. After an error, the others finish
        // the band in hand and take no more.
        for (int b = next++; b < bands && error.load() == 0; b = next++) {
            // Fresh on each pass, because a failed exchange overwrites it with the error already
            // stored.
            int none = 0;
            if (read.givenUp()) {
                error.compare_exchange_strong(none, ECANCELED);
            } else if (const BandEnd end = recolorBand(b, out, rules, bytes, row, mine, read, hashes);
                       end != BandEnd::Done) {
                // An errno of 0 becomes EIO, as 0 in error means no failure. Only the thread that
                // stores the error sets failedSide, so both describe the same failure.
                if (error.compare_exchange_strong(none, errno != 0 ? errno : EIO)) {
                    failedSide = end;
                }
            }
        }
        changed += mine;
    };
    // The lambda holds references to locals, and the results are read next, so all calls must have
    // ended when this returns.
    workerPool().forEach(std::min(MostThreadsPerPicture, workerPool().threads() + 1), work);
    // Giving up leaves failedSide at Done; an ECANCELED from a read or write sets it and is
    // reported below as that failure.
    if (error.load() == ECANCELED && failedSide.load() == BandEnd::Done) {
        return tooSlowFault(m_name);
    }
    // A file that ends before its rows do was cut short since it was opened.
    if (error.load() == EIO && failedSide.load() == BandEnd::ReadFailed) {
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    if (error.load() != 0) {
        return failedSide.load() == BandEnd::ReadFailed
                   ? PictureFault{PictureFaultKind::ReadFailed, m_name, systemReason(error.load())}
                   : PictureFault{PictureFaultKind::WriteFailed, outName, systemReason(error.load())};
    }
    // Rows rewritten in place while they were read would give a picture of two versions.
    if (fileVersion(m_fd) != m_version || (lately && !bandsStill(hashes))) {
        // A version that cannot be read again also counts as changed. The output is fully written
        // by now but may mix old and new rows.
        return PictureFault{PictureFaultKind::ChangedWhileRead, m_name, {}};
    }
    return changed.load();
}

// Must split the rows exactly as recolorBand does, or the hashes would not match. A failed read
// counts as a change.
bool SheetFile::bandsStill(const std::vector<std::size_t>& hashes) const
{
    std::vector<char> bytes(static_cast<std::size_t>(m_rows.rowBytes) * BandRows);
    for (std::size_t band = 0; band < hashes.size(); ++band) {
        const int firstRow = static_cast<int>(band) * BandRows;
        const std::int64_t size = m_rows.rowBytes * std::min(BandRows, m_rows.height - firstRow);
        if (!readAt(m_fd, bytes.data(), size, m_rows.pixelOffset + m_rows.rowBytes * firstRow)
            || qHashBits(bytes.data(), static_cast<std::size_t>(size)) != hashes[band]) {
            return false;
        }
    }
    return true;
}

// Without a watch there is no giving up. On false, errno holds the reason and the tally may
// already include earlier bands.
bool SheetFile::countColors(EveryColorTally& tally, const ReadWatch* read) const
{
    std::vector<char> bytes(static_cast<std::size_t>(m_rows.rowBytes) * BandRows);
    std::vector<ColorValue> colors(static_cast<std::size_t>(m_rows.width) * BandRows);
    for (int firstRow = 0; firstRow < m_rows.height; firstRow += BandRows) {
        if (read != nullptr && read->givenUp()) {
            errno = ECANCELED;
            return false;
        }
        const int rows = std::min(BandRows, m_rows.height - firstRow);
        if (!readAt(m_fd, bytes.data(), m_rows.rowBytes * rows, m_rows.pixelOffset + m_rows.rowBytes * firstRow)) {
            return false;
        }
        std::size_t n = 0;
        for (int r = 0; r < rows; ++r) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + m_rows.rowBytes * r);
            for (int x = 0; x < m_rows.width; ++x, p += 3) {
                colors[n++] = static_cast<ColorValue>(p[2] | (p[1] << 8) | (p[0] << 16));
            }
        }
        // Only the first n values are passed: a shorter last band leaves colors of the band before
        // it in the rest of the buffer, which would be counted twice.
        tally.add(std::span(colors).first(n));
        if (read != nullptr) {
            read->progressed();
        }
    }
    return true;
}

Result<QImage, PictureFault> SheetFile::readPiece(QRect piece) const
{
    QImage image(piece.size(), QImage::Format_ARGB32);
    std::vector<char> row(static_cast<std::size_t>(piece.width()) * 3);
    for (int y = piece.top(); y <= piece.bottom(); ++y) {
        const int fileRow = m_rows.topDown ? y : m_rows.height - 1 - y;
        const std::int64_t at = m_rows.pixelOffset + m_rows.rowBytes * fileRow + 3 * std::int64_t{piece.left()};
        if (!readAt(m_fd, row.data(), static_cast<std::int64_t>(row.size()), at)) {
            return PictureFault{PictureFaultKind::ReadFailed, m_name, systemReason(errno)};
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - piece.top()));
        const auto* p = reinterpret_cast<const unsigned char*>(row.data());
        for (int x = 0; x < piece.width(); ++x, p += 3) {
            line[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    return image;
}

}  // namespace tintora
