#pragma once
// A PNG sheet beyond the bounds of a picture read whole, recolored from its file into the file
// written, or counted, a band of rows at a time: its rows decoded one after another, recolored,
// compressed on every core and written as IDAT chunks while the rest is still being read, every
// other chunk copied as it is.

#include "engine/conversion.h"
#include "engine/result.h"
#include "pictures/file_status.h"
#include "pictures/picture_fault.h"
#include "pictures/timed_read.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tintora {

class EveryColorTally;
class PngFileRows;

class PngSheet {
public:
    // What open gives: the sheet, nothing when the file is no such sheet, or why it was refused.
    using Opened = Result<std::optional<PngSheet>, PictureFault>;
    // What the sheet is opened for.
    enum class Use { Recolor, Count };

    // The file when it is a regular file holding a PNG beyond the bounds of a picture read whole,
    // within MaxSheetPixels, stored row after row at 8 bits a sample or fewer, and, to be
    // recolored, truecolor with its own alpha or without a transparent color; nothing otherwise
    // (then it takes the ordinary way, with its checks and its reasons for a refusal). A sheet
    // whose chunks are seen changing while they are looked at is refused as changed.
    static Opened open(const QString& name, Use use);

    PngSheet(PngSheet&& other) noexcept;
    PngSheet& operator=(PngSheet&&) = delete;
    ~PngSheet();

    // About the bytes of the file written: those of the file read.
    std::int64_t outputBytes() const { return m_fileBytes; }

    // Writes the whole recolored PNG file into `out`, the file saved as `outName`. Each band read
    // counts as progress of `read`, and the work stops once `read` is given up. Returns the
    // visible pixels changed, or why not.
    Result<std::int64_t, PictureFault> recolorInto(int out, const QString& outName, std::span<const ConversionRule> rules,
                                                   const ReadWatch& read) const;

    QSize size() const { return m_size; }

    // The pixels of `piece` (within the picture) as Format_ARGB32, the rows above it decoded and dropped.
    Result<QImage, PictureFault> readPiece(QRect piece, const ReadWatch* read) const;

    // Adds the color of every visible pixel to `tally` and returns how many pixels have alpha 0.
    Result<std::int64_t, PictureFault> countColors(EveryColorTally& tally, const ReadWatch* read) const;

private:
    struct Chunk {
        QByteArray type;
        std::int64_t offset = 0;  // of its length field
        std::int64_t length = 0;  // of its data
        std::int64_t end() const { return offset + 12 + length; }
        friend bool operator==(const Chunk&, const Chunk&) = default;
    };
    // The chunks from the signature on, as far as they hold together.
    struct ChunkWalk {
        std::vector<Chunk> chunks;
        bool whole = false;  // up to IEND within the file, with image data, and none the use rules out
        friend bool operator==(const ChunkWalk&, const ChunkWalk&) = default;
    };
    static ChunkWalk walkChunks(int fd, std::int64_t fileBytes, Use use);

    PngSheet(int fd, QString name, std::vector<Chunk> chunks, FileVersion version, QSize size);

    PictureFault readFault(const QString& why) const;
    // Whether the file is still the version opened, every byte read still as it was read.
    bool unchanged(const PngFileRows& rows) const;

    int m_fd = -1;
    QString m_name;
    std::vector<Chunk> m_chunks;
    std::int64_t m_fileBytes = 0;
    FileVersion m_version;
    QSize m_size;
};

}  // namespace tintora
