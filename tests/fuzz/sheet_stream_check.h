#pragma once
// A sheet taken a band of rows at a time must give what the picture read whole gives: the same
// recolored pixels in the file written, the same count of every color, the same tiles.
// Qt's allocation limit is lowered meanwhile, so that small files stand for big sheets. Shared
// by the fuzz target and the test of its kept finds.

#include "cli/picture_colors.h"
#include "cli/png_sheet_stream.h"
#include "cli/sheet_stream.h"
#include "engine/census.h"
#include "pictures/picture_file.h"
#include "pictures/picture_read_back.h"
#include "tests/fuzz/fuzz_rules.h"

#include <QImageReader>
#include <QRect>
#include <QString>

#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tintora::fuzz {

// Qt's allocation limit, in MiB, for as long as this lives; the one before is put back.
class AllocationLimit {
public:
    explicit AllocationLimit(int mib) : m_before(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mib); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_before); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int m_before;
};

// Under 1 MiB a picture of more than 256 Ki pixels is beyond a whole read; the whole picture
// it is checked against is read under a limit far above any input's.
inline constexpr int SheetLimitMiB = 1;
inline constexpr int WholeLimitMiB = 2048;

inline Result<QImage, PictureFault> tileOf(const SheetFile& sheet, QRect tile) { return sheet.readPiece(tile); }
inline Result<QImage, PictureFault> tileOf(const PngSheet& sheet, QRect tile) { return sheet.readPiece(tile, nullptr); }

// How many pixels have alpha 0, or nothing when the count failed.
inline std::optional<std::int64_t> countOf(const SheetFile& sheet, EveryColorTally& tally)
{
    return sheet.countColors(tally, nullptr) ? std::optional<std::int64_t>(0) : std::nullopt;
}
inline std::optional<std::int64_t> countOf(const PngSheet& sheet, EveryColorTally& tally)
{
    const Result<std::int64_t, PictureFault> transparent = sheet.countColors(tally, nullptr);
    return transparent ? std::optional<std::int64_t>(*transparent) : std::nullopt;
}

// The bytes of the file open as `fd`, from its start.
inline QByteArray bytesOfFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    return ::pread(fd, bytes.data(), static_cast<std::size_t>(bytes.size()), 0) == bytes.size() ? bytes : QByteArray();
}

// The file recolored band by band into `scratch`, against the picture recolored whole.
template <typename Sheet>
QString compareRecolored(const Sheet& sheet, const QImage& picture, const QString& scratch)
{
    const std::vector<ConversionRule> rules = rulesForPicture(picture);
    const int fd = ::open(scratch.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return QStringLiteral("the scratch file cannot be made");
    }
    ReadWatch watch;
    watch.startRead(0);
    const Result<std::int64_t, PictureFault> changed = sheet.recolorInto(fd, scratch, rules, watch);
    watch.endRead();
    const QByteArray written = bytesOfFile(fd);
    ::close(fd);
    if (!changed) {
        return QStringLiteral("the sheet cannot be recolored, although its picture can: ") + changed.fault().detail;
    }
    QImage expected = picture;
    const std::int64_t expectedChanges = recolorPicture(expected, rules);
    const AllocationLimit whole(WholeLimitMiB);
    if (!samePixels(pictureInBytes(written), expected)) {
        return QStringLiteral("the recolored sheet shows other pixels than the recolored picture");
    }
    if (*changed != expectedChanges) {
        return QStringLiteral("the recolored sheet counts %1 pixels changed, the picture %2").arg(*changed).arg(expectedChanges);
    }
    return {};
}

// Empty when the sheet gives what the picture read whole gives; otherwise what differs.
template <typename Sheet>
QString compareSheet(const Sheet& sheet, const QString& input, const QString& scratch, bool recolor)
{
    StoredLoad stored = PictureFault{};
    {
        const AllocationLimit whole(WholeLimitMiB);
        if (const auto raw = readPictureBytes(input, MaxPictureFileBytes)) {
            stored = decodeWholePicture(input, raw->array());
        }
    }
    if (!stored) {
        return {};
    }
    const QImage picture = recolorablePicture(stored->picture);
    if (picture.size() != sheet.size()) {
        return QStringLiteral("the sheet's size is not the picture's");
    }
    // The first tile and the last, which may be cut by the picture's edges.
    const QPoint last((picture.width() - 1) / 32 * 32, (picture.height() - 1) / 32 * 32);
    for (const QRect tile : {QRect(0, 0, 32, 32) & picture.rect(), QRect(last, QSize(32, 32)) & picture.rect()}) {
        const Result<QImage, PictureFault> piece = tileOf(sheet, tile);
        if (!piece) {
            return QStringLiteral("a tile of the sheet cannot be read, although its picture can: ") + piece.fault().detail;
        }
        if (!samePixels(*piece, picture.copy(tile))) {
            return QStringLiteral("a tile of the sheet shows other pixels than the picture's");
        }
    }
    EveryColorTally tally;
    const std::optional<std::int64_t> transparent = countOf(sheet, tally);
    const PictureColors colors = visiblePictureColors(picture);
    if (!transparent) {
        return QStringLiteral("the sheet's colors cannot be counted, although its picture's can");
    }
    if (tally.rows() != countEveryColor(colors.visible) || *transparent != colors.transparent) {
        return QStringLiteral("the sheet's colors are counted otherwise than the picture's");
    }
    return recolor ? compareRecolored(sheet, picture, scratch) : QString();
}

// Empty when every way the file is streamed gives what its picture read whole gives; otherwise
// what went wrong. `scratch` is a file that may be written; a sheet of more than `maxPixels` is
// left alone.
inline QString followSheetStreams(const QString& input, const QString& scratch,
                                  std::int64_t maxPixels = std::numeric_limits<std::int64_t>::max())
{
    const AllocationLimit sheets(SheetLimitMiB);
    const auto small = [&](QSize size) { return std::int64_t{size.width()} * size.height() <= maxPixels; };
    if (const std::optional<SheetFile> bmp = SheetFile::open(input, SheetStreaming::AtAnySize)) {
        return small(bmp->size()) ? compareSheet(*bmp, input, scratch, true) : QString();
    }
    for (const PngSheet::Use use : {PngSheet::Use::Count, PngSheet::Use::Recolor}) {
        const PngSheet::Opened png = PngSheet::open(input, use);
        if (png && png.value() && small(png.value()->size())) {
            if (const QString fault = compareSheet(*png.value(), input, scratch, use == PngSheet::Use::Recolor);
                !fault.isEmpty()) {
                return fault;
            }
        }
    }
    return {};
}

}  // namespace tintora::fuzz
