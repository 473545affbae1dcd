#pragma once
// Writing PNG files on every core: each row filtered as libpng chooses its filter, the rows
// deflated in bands of a fixed size on several threads by libdeflate, the bands' streams joined
// into one zlib stream (each left open on a byte boundary, their Adler-32 combined).

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tintora {

// A picture's rows as a PNG holds them before filtering.
struct PngRows {
    int height = 0;
    qsizetype rowBytes = 0;  // the bytes of one row, without its filter byte
    int pixelBytes = 1;      // how far back the filters look: the bytes of a pixel, at least 1
    // Writes row y's bytes to `row`; called from several threads at once, each row at most twice.
    std::function<void(int y, std::uint8_t* row)> readRow;
};

// Appends the IDAT chunks of these rows to `file`; false, with `file` as it was, when memory for
// the compression ran out. Bands are compressed on up to `threads` threads of the worker pool
// (0: the pool's, at most MostThreadsPerPicture); the bytes do not depend on how many.
bool appendPngImageData(QByteArray& file, const PngRows& rows, int threads = 0);

// The same IDAT chunks for rows that come a group of bands at a time, top to bottom, so that a
// picture of any size is compressed on every core in memory of a few bands: the bytes are those
// appendPngImageData writes.
class PngImageDataWriter {
public:
    PngImageDataWriter(int height, qsizetype rowBytes, int pixelBytes, int threads = 0);
    ~PngImageDataWriter();
    PngImageDataWriter(const PngImageDataWriter&) = delete;
    PngImageDataWriter& operator=(const PngImageDataWriter&) = delete;

    // How many rows the next add() takes: a group of whole bands, fewer for the last.
    int rowsWanted() const;
    // Takes rowsWanted() rows of rowBytes bytes each, back to back, and appends their IDAT
    // chunks to `out`; false when memory for the compression ran out.
    bool add(const std::uint8_t* rows, QByteArray& out);

private:
    int m_height;
    qsizetype m_rowBytes;
    int m_pixelBytes;
    int m_threads;
    int m_bandRows;
    int m_bandCount;
    int m_groupBands;
    int m_nextRow = 0;
    std::vector<std::uint8_t> m_lastRow;  // the row above the next group
    unsigned long m_adler = 1;
};

// A whole PNG file of a picture of 8 or 16 bits a channel (Format_RGB32, Format_ARGB32,
// Format_RGBX64, Format_RGBA64), written as RGB or RGBA of the same depth with its resolution,
// as Qt's writer writes it; nothing for any other format, for text, a color space or an offset,
// which Qt's writer should write.
std::optional<QByteArray> encodePng(const QImage& picture, int threads = 0);

}  // namespace tintora
