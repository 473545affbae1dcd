#pragma once
// Writing PNG files on every core: each row filtered as libpng chooses its filter, the rows
// deflated in bands of a fixed size on several threads by libdeflate, the bands' streams joined
// into one zlib stream (each left open on a byte boundary, their Adler-32 combined).

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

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

// A whole PNG file of a picture of 8 or 16 bits a channel (Format_RGB32, Format_ARGB32,
// Format_RGBX64, Format_RGBA64), written as RGB or RGBA of the same depth with its resolution,
// as Qt's writer writes it; nothing for any other format, for text, a color space or an offset,
// which Qt's writer should write.
std::optional<QByteArray> encodePng(const QImage& picture, int threads = 0);

}  // namespace tintora
