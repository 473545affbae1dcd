#include "pictures/png_encoder.h"

#include "engine/worker_pool.h"
#include "pictures/png_chunks.h"

#include <QColorSpace>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

namespace tintora {
namespace {

// Each band is deflated on its own, so each starts without the previous band's window; at a
// megabyte a band that costs a few bytes in a hundred thousand.
constexpr qsizetype BandBytes = qsizetype{1} << 20;
// libdeflate's level 6 is about three times as quick as zlib's default level and compresses
// a little better.
constexpr int DeflateLevel = 6;
constexpr char ZlibHeader[] = {0x78, static_cast<char>(0x9C)};  // deflate with a 32 KiB window

enum Filter { None, Sub, Up, Average, Paeth, FilterCount };

int paethPredictor(int left, int above, int aboveLeft)
{
    const int pa = std::abs(above - aboveLeft);
    const int pb = std::abs(left - aboveLeft);
    const int pc = std::abs(left + above - 2 * aboveLeft);
    return pa <= pb && pa <= pc ? left : pb <= pc ? above : aboveLeft;
}

// libpng's measure of how well a filtered byte will compress: its magnitude as a signed byte.
int weight(std::uint8_t filtered)
{
    return filtered < 128 ? filtered : 256 - filtered;
}

// The row filtered every way, each with its filter byte first.
struct FilteredRows {
    explicit FilteredRows(qsizetype rowBytes)
    {
        for (int f = None; f < FilterCount; ++f) {
            rows[f].assign(static_cast<std::size_t>(rowBytes) + 1, static_cast<std::uint8_t>(f));
        }
    }
    std::array<std::vector<std::uint8_t>, FilterCount> rows;
};

// Filters `row` (below `above`, zeros for the first row) every way in one pass and returns the
// filtered row of least weight, the earlier filter where weights tie, as libpng chooses.
const std::vector<std::uint8_t>& filterRow(const std::uint8_t* above, const std::uint8_t* row, qsizetype bytes,
                                           int pixelBytes, FilteredRows& out)
{
    std::array<std::uint8_t*, FilterCount> to;
    for (int f = None; f < FilterCount; ++f) {
        to[f] = out.rows[f].data() + 1;
    }
    std::array<std::uint64_t, FilterCount> weights{};
    for (qsizetype i = 0; i < bytes; ++i) {
        const bool hasLeft = i >= pixelBytes;
        const int left = hasLeft ? row[i - pixelBytes] : 0;
        const int aboveLeft = hasLeft ? above[i - pixelBytes] : 0;
        const int x = row[i];
        const int up = above[i];
        const std::array<std::uint8_t, FilterCount> filtered{
            static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x - left), static_cast<std::uint8_t>(x - up),
            static_cast<std::uint8_t>(x - ((left + up) >> 1)),
            static_cast<std::uint8_t>(x - paethPredictor(left, up, aboveLeft))};
        for (int f = None; f < FilterCount; ++f) {
            to[f][i] = filtered[f];
            weights[f] += static_cast<std::uint64_t>(weight(filtered[f]));
        }
    }
    int best = None;
    for (int f = Sub; f < FilterCount; ++f) {
        if (weights[f] < weights[best]) {
            best = f;
        }
    }
    return out.rows[best];
}

// One band's rows filtered and deflated as a raw stream of its own.
struct Band {
    std::vector<std::uint8_t> deflated;
    std::uint32_t adler = 1;
    qsizetype filteredBytes = 0;
    bool ok = false;
};

// Makes a whole raw deflate stream one that another stream can follow, as zlib's gzjoin
// example joins streams: its final block's last-block bit is cleared, and an empty stored
// block ends it on a byte boundary. zlib's inflate, stopping at every block's end (Z_BLOCK),
// tells where the final block starts and how many bits of its last byte are left over.
bool leaveOpen(std::vector<std::uint8_t>& deflated)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    std::vector<std::uint8_t> sink(std::size_t{1} << 16);
    stream.next_in = deflated.data();
    stream.avail_in = static_cast<uInt>(deflated.size());
    std::size_t finalBlockBit = 0;
    std::size_t used = 0;
    int spareBits = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = sink.data();
        stream.avail_out = static_cast<uInt>(sink.size());
        status = inflate(&stream, Z_BLOCK);
        const auto taken = static_cast<std::size_t>(stream.next_in - deflated.data());
        const int flags = stream.data_type & (128 | 64);
        // At the end of a block other than the final one, the next block's header follows; at
        // the end of the final one (and only then: inflate then drops the spare bits) the bits
        // left over in its last byte are known.
        if (status == Z_OK && flags == 128) {
            finalBlockBit = taken * 8 - static_cast<std::size_t>(stream.data_type & 7);
        } else if (status == Z_OK && flags == (128 | 64)) {
            used = taken;
            spareBits = stream.data_type & 7;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || used == 0) {
        return false;
    }
    deflated[finalBlockBit / 8] &= static_cast<std::uint8_t>(~(1u << (finalBlockBit % 8)));
    deflated.resize(used);
    deflated.back() &= static_cast<std::uint8_t>((0x100 >> spareBits) - 1);
    // The stored block's three header bits go where the last byte has room, else in a new byte.
    if (spareBits < 3) {
        deflated.push_back(0);
    }
    deflated.insert(deflated.end(), {0x00, 0x00, 0xFF, 0xFF});
    return true;
}

Band deflateBand(const PngRows& rows, int firstRow, int endRow, bool last, libdeflate_compressor* compressor)
{
    std::vector<std::uint8_t> above(static_cast<std::size_t>(rows.rowBytes), 0);
    std::vector<std::uint8_t> row(above.size());
    if (firstRow > 0) {
        rows.readRow(firstRow - 1, above.data());
    }
    FilteredRows filtered(rows.rowBytes);
    std::vector<std::uint8_t> band;
    band.reserve(static_cast<std::size_t>(endRow - firstRow) * (above.size() + 1));
    for (int y = firstRow; y < endRow; ++y) {
        rows.readRow(y, row.data());
        const std::vector<std::uint8_t>& chosen = filterRow(above.data(), row.data(), rows.rowBytes, rows.pixelBytes, filtered);
        band.insert(band.end(), chosen.begin(), chosen.end());
        std::swap(above, row);
    }
    Band out;
    out.filteredBytes = static_cast<qsizetype>(band.size());
    out.adler = libdeflate_adler32(1, band.data(), band.size());
    out.deflated.resize(libdeflate_deflate_compress_bound(compressor, band.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, band.data(), band.size(), out.deflated.data(), out.deflated.size());
    out.deflated.resize(size);
    out.ok = size > 0 && (last || leaveOpen(out.deflated));
    return out;
}

void appendBigEndian(QByteArray& bytes, std::uint32_t value)
{
    const char b[] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                      static_cast<char>(value)};
    bytes.append(b, sizeof b);
}

}  // namespace

namespace {

int bandRowsOf(qsizetype rowBytes, int height)
{
    const qsizetype filteredRowBytes = rowBytes + 1;
    return static_cast<int>(std::max<qsizetype>(1, std::min<qsizetype>(BandBytes / filteredRowBytes, height)));
}

int helpersFor(int threads)
{
    return threads > 0 ? threads : std::min(MostThreadsPerPicture, workerPool().threads() + 1);
}

// Bands firstBand up to endBand of `rows` deflated on the pool, the last of `bandCount` closing
// the stream, and appended as IDAT chunks; the first band of all starts with the zlib header.
bool appendBands(QByteArray& file, const PngRows& rows, int bandRows, int firstBand, int endBand, int bandCount,
                 int threads, uLong& adler)
{
    std::vector<Band> bands(static_cast<std::size_t>(endBand - firstBand));
    // Threads take the next band as they come free, so that bands of quick rows even out with slow ones.
    std::atomic<int> nextBand{firstBand};
    workerPool().forEach(std::min(helpersFor(threads), endBand - firstBand), [&](int) {
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(DeflateLevel);
        for (int b = nextBand++; b < endBand && compressor != nullptr; b = nextBand++) {
            bands[static_cast<std::size_t>(b - firstBand)] =
                deflateBand(rows, b * bandRows, std::min(rows.height, (b + 1) * bandRows), b + 1 == bandCount, compressor);
        }
        libdeflate_free_compressor(compressor);
    });
    if (!std::all_of(bands.begin(), bands.end(), [](const Band& band) { return band.ok; })) {
        return false;
    }
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int b = firstBand + static_cast<int>(i);
        adler = adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].filteredBytes));
        QByteArray data;
        if (b == 0) {
            data.append(ZlibHeader, sizeof ZlibHeader);
        }
        data.append(reinterpret_cast<const char*>(bands[i].deflated.data()), static_cast<qsizetype>(bands[i].deflated.size()));
        if (b + 1 == bandCount) {
            appendBigEndian(data, static_cast<std::uint32_t>(adler));
        }
        file += pngChunk("IDAT", data);
        bands[i].deflated = {};
    }
    return true;
}

}  // namespace

bool appendPngImageData(QByteArray& file, const PngRows& rows, int threads)
{
    const int bandRows = bandRowsOf(rows.rowBytes, rows.height);
    const int bandCount = std::max(1, (rows.height + bandRows - 1) / bandRows);
    uLong adler = adler32(0, nullptr, 0);
    QByteArray data;
    if (!appendBands(data, rows, bandRows, 0, bandCount, bandCount, threads, adler)) {
        return false;
    }
    file += data;
    return true;
}

PngImageDataWriter::PngImageDataWriter(int height, qsizetype rowBytes, int pixelBytes, int threads)
    : m_height(height), m_rowBytes(rowBytes), m_pixelBytes(pixelBytes), m_threads(threads),
      m_bandRows(bandRowsOf(rowBytes, height)), m_bandCount(std::max(1, (height + m_bandRows - 1) / m_bandRows)),
      // Two bands a thread keep every thread busy while a group is compressed.
      m_groupBands(2 * helpersFor(threads)), m_lastRow(static_cast<std::size_t>(rowBytes), 0),
      m_adler(adler32(0, nullptr, 0))
{
}

PngImageDataWriter::~PngImageDataWriter() = default;

int PngImageDataWriter::rowsWanted() const
{
    return std::min(m_height - m_nextRow, m_groupBands * m_bandRows);
}

bool PngImageDataWriter::add(const std::uint8_t* rows, QByteArray& out)
{
    const int firstRow = m_nextRow;
    const int count = rowsWanted();
    const qsizetype rowBytes = m_rowBytes;
    const std::uint8_t* above = m_lastRow.data();
    const PngRows group{
        .height = m_height,
        .rowBytes = rowBytes,
        .pixelBytes = m_pixelBytes,
        .readRow = [rows, above, firstRow, rowBytes](int y, std::uint8_t* row) {
            const std::uint8_t* from = y < firstRow ? above : rows + static_cast<std::size_t>(y - firstRow) * rowBytes;
            std::memcpy(row, from, static_cast<std::size_t>(rowBytes));
        },
    };
    const int firstBand = firstRow / m_bandRows;
    const int endBand = std::min(m_bandCount, firstBand + m_groupBands);
    uLong adler = m_adler;
    if (!appendBands(out, group, m_bandRows, firstBand, endBand, m_bandCount, m_threads, adler)) {
        return false;
    }
    m_adler = adler;
    m_nextRow += count;
    if (count > 0) {
        std::memcpy(m_lastRow.data(), rows + static_cast<std::size_t>(count - 1) * rowBytes, static_cast<std::size_t>(rowBytes));
    }
    return true;
}

namespace {

enum ColorType : std::uint8_t { Truecolor = 2, TruecolorAlpha = 6 };

struct PngLayout {
    ColorType colorType = Truecolor;
    int bitDepth = 8;
    int pixelBytes = 3;
};

std::optional<PngLayout> layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32: return PngLayout{Truecolor, 8, 3};
    case QImage::Format_ARGB32: return PngLayout{TruecolorAlpha, 8, 4};
    case QImage::Format_RGBX64: return PngLayout{Truecolor, 16, 6};
    case QImage::Format_RGBA64: return PngLayout{TruecolorAlpha, 16, 8};
    default: return std::nullopt;
    }
}

void putBigEndian16(std::uint8_t*& out, quint16 value)
{
    *out++ = static_cast<std::uint8_t>(value >> 8);
    *out++ = static_cast<std::uint8_t>(value);
}

// Row y of the picture as the layout's bytes: red, green, blue and alpha where kept, 16-bit
// values most significant byte first.
void readPictureRow(const QImage& picture, bool alpha, int y, std::uint8_t* out)
{
    const int width = picture.width();
    if (picture.depth() == 64) {
        const auto* line = reinterpret_cast<const QRgba64*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            putBigEndian16(out, line[x].red());
            putBigEndian16(out, line[x].green());
            putBigEndian16(out, line[x].blue());
            if (alpha) {
                putBigEndian16(out, line[x].alpha());
            }
        }
        return;
    }
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < width; ++x) {
        *out++ = static_cast<std::uint8_t>(qRed(line[x]));
        *out++ = static_cast<std::uint8_t>(qGreen(line[x]));
        *out++ = static_cast<std::uint8_t>(qBlue(line[x]));
        if (alpha) {
            *out++ = static_cast<std::uint8_t>(qAlpha(line[x]));
        }
    }
}

// What Qt's writer adds that this one does not: those pictures go to Qt's writer.
bool hasMoreThanPixels(const QImage& picture)
{
    return !picture.textKeys().isEmpty() || picture.colorSpace().isValid() || !picture.offset().isNull();
}

}  // namespace

std::optional<QByteArray> encodePng(const QImage& picture, int threads)
{
    const std::optional<PngLayout> layout = layoutOf(picture.format());
    if (!layout || picture.isNull() || hasMoreThanPixels(picture)) {
        return std::nullopt;
    }
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(picture.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(picture.height()));
    const char rest[] = {static_cast<char>(layout->bitDepth), static_cast<char>(layout->colorType), 0, 0, 0};
    header.append(rest, sizeof rest);
    file += pngChunk("IHDR", header);
    if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, static_cast<std::uint32_t>(std::max(0, picture.dotsPerMeterX())));
        appendBigEndian(resolution, static_cast<std::uint32_t>(std::max(0, picture.dotsPerMeterY())));
        resolution.append('\x01');  // per meter
        file += pngChunk("pHYs", resolution);
    }
    const bool alpha = layout->colorType == TruecolorAlpha;
    const PngRows rows{
        .height = picture.height(),
        .rowBytes = qsizetype{picture.width()} * layout->pixelBytes,
        .pixelBytes = layout->pixelBytes,
        .readRow = [&picture, alpha](int y, std::uint8_t* row) { readPictureRow(picture, alpha, y, row); },
    };
    if (!appendPngImageData(file, rows, threads)) {
        return std::nullopt;
    }
    file += pngChunk("IEND", {});
    return file;
}

}  // namespace tintora
