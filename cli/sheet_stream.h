#pragma once
// A big uncompressed 24-bit BMP recolored a band of rows at a time, from its file straight into
// the file written: the disk is written from the first band on, while the rest is still being
// recolored, and the picture is never held whole.

#include "bmp/bmp.h"
#include "engine/conversion.h"
#include "engine/result.h"
#include "pictures/file_status.h"
#include "pictures/picture_fault.h"
#include "pictures/timed_read.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tintora {

// The fewest pixels of a BMP sheet worth streaming when it need not be.
inline constexpr std::int64_t StreamedSheetPixels = std::int64_t{1} << 22;

// When a sheet is streamed rather than read whole.
enum class SheetStreaming {
    WhenWorthIt,         // from a size where streaming is quicker
    BeyondWholeRead,     // only when it is beyond the bounds of a picture read whole
    AtAnySize,           // whatever its size: for checking that a stream reads as the whole picture does
};

class EveryColorTally;

// An open input file whose rows can be streamed.
class SheetFile {
public:
    // The file when it is a regular file, a BMP of that kind within MaxSheetPixels and big
    // enough for `when`; nothing otherwise (then it takes the ordinary way, with its checks and
    // its reasons for a refusal).
    static std::optional<SheetFile> open(const QString& name, SheetStreaming when = SheetStreaming::WhenWorthIt);

    SheetFile(SheetFile&& other) noexcept;
    SheetFile& operator=(SheetFile&&) = delete;
    ~SheetFile();

    // Bytes of the BMP file written for it.
    std::int64_t outputBytes() const;

    // Writes the whole recolored BMP file into `out`, the file saved as `outName`, on the worker
    // pool's threads, each band sent on to the disk at once. Its rows are read meanwhile, so the
    // work stops as soon as `read` is given up; each band read counts as its progress. Returns the pixels changed, or why not: a fault
    // of the sheet when it could not be read or was given up, of `outName` when it could not be
    // written.
    Result<std::int64_t, PictureFault> recolorInto(int out, const QString& outName, std::span<const ConversionRule> rules,
                                                   const ReadWatch& read) const;

    QSize size() const { return {m_rows.width, m_rows.height}; }

    // The pixels of `piece` (within the picture) as Format_ARGB32, only its rows read.
    Result<QImage, PictureFault> readPiece(QRect piece) const;

    // Adds the color of every pixel to `tally`, a band at a time, each band progress of `read`.
    // False with errno set when a read failed, ECANCELED once `read` was given up.
    bool countColors(EveryColorTally& tally, const ReadWatch* read) const;

private:
    enum class BandEnd { Done, ReadFailed, WriteFailed };

    SheetFile(int fd, Bmp24Rows rows, FileVersion version, QString name)
        : m_fd(fd), m_rows(rows), m_fileBytes(version.size), m_version(version), m_name(std::move(name))
    {
    }
    BandEnd copyAllButRows(int out) const;

    // Done, or the side that failed with errno set.
    BandEnd recolorBand(int band, int out, std::span<const ConversionRule> rules, std::vector<char>& bytes,
                        std::vector<ColorValue>& row, std::int64_t& changed, const ReadWatch& read,
                        std::vector<std::size_t>& hashes) const;
    // Whether every band still reads as it did, by the hashes of its stored bytes.
    bool bandsStill(const std::vector<std::size_t>& hashes) const;

    int m_fd = -1;
    Bmp24Rows m_rows;
    std::int64_t m_fileBytes = 0;
    FileVersion m_version;  // as it was opened
    QString m_name;
};

}  // namespace tintora
