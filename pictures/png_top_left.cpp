#include "pictures/png_top_left.h"

#include "bmp/bmp.h"
#include "pictures/png_chunks.h"

#include <QColorSpace>
#include <QImageReader>
#include <QSysInfo>
#include <QtEndian>

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace tintora {

namespace {

// What libpng's callbacks and the steps below share. Plain data only: an error leaves the steps
// by longjmp, which runs no destructors.
struct PngRead {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t pos;
    char error[200];
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (read->size - read->pos < length) {
        png_error(png, "the file is cut short");
    }
    std::memcpy(out, read->bytes + read->pos, length);
    read->pos += length;
}

void onError(png_structp png, png_const_charp message)
{
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->error, sizeof read->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    std::size_t rowBytes = 0;
    // From a pHYs chunk in meters, as Qt's reader takes them; 0 where there is none.
    png_uint_32 dotsPerMeterX = 0;
    png_uint_32 dotsPerMeterY = 0;
    // An sRGB chunk libpng took, which makes Qt's picture sRGB whatever gAMA and cHRM say.
    bool srgb = false;
    // Rows of 16-bit samples, most significant byte first, for cornerImage to narrow.
    bool deep = false;
};

enum class RowBytes { Argb32, Rgba };

// What Qt's picture takes from the header and its chunks. libpng's errors leave by longjmp, to
// the setjmp of the caller.
void readInfo(png_structp png, png_infop info, PngLayout* layout)
{
    png_read_info(png, info);
    layout->dotsPerMeterX = png_get_x_pixels_per_meter(png, info);
    layout->dotsPerMeterY = png_get_y_pixels_per_meter(png, info);
    layout->srgb = png_get_valid(png, info, PNG_INFO_sRGB) != 0;
}

// The rows' layout once every transformation is set.
void settleRows(png_structp png, png_infop info, PngLayout* layout)
{
    layout->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->rowBytes = png_get_rowbytes(png, info);
}

// The header, and every row turned into 8-bit RGB with its alpha, so that a transparent pixel is
// known: as R, G, B, A or as a Format_ARGB32 line.
bool readLayout(png_structp png, png_infop info, PngLayout* layout, RowBytes kind)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    readInfo(png, info, layout);
    // Narrowed 16-bit alpha would make a faint pixel transparent: those rows keep 16 bits.
    layout->deep = kind == RowBytes::Rgba && png_get_bit_depth(png, info) == 16;
    png_set_expand(png);
    if (!layout->deep) {
        // Rounded as Qt narrows 16-bit levels.
        png_set_scale_16(png);
    }
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, layout->deep ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    if (kind == RowBytes::Argb32) {
        // A little-endian 0xAARRGGBB is the bytes B, G, R, A.
        png_set_bgr(png);
    }
    settleRows(png, info, layout);
    return true;
}

// Reads rows through `lastRow` of every pass; the kept rows go to their own buffers, the
// others to scratch. Row y of pass p goes where it combines with the earlier passes.
bool readRows(png_structp png, const PngLayout* layout, png_uint_32 lastRow, unsigned char* kept,
              png_uint_32 keptRows, unsigned char* scratch)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < layout->passes; ++pass) {
        for (png_uint_32 y = 0; y <= lastRow; ++y) {
            png_read_row(png, y < keptRows ? kept + y * layout->rowBytes : scratch, nullptr);
        }
    }
    return true;
}

// Reads rows [first, end) of the last pass, after every earlier pass; each row is complete
// once the last pass has been through it. Its own function, so that no variable the loops change
// lives in the frame that setjmp marks.
[[gnu::noinline]] void readPasses(png_structp png, const PngLayout* layout, int firstPass, png_uint_32 first,
                                  png_uint_32 end, unsigned char* rows, std::size_t stride)
{
    for (int pass = firstPass; pass < layout->passes; ++pass) {
        const bool last = pass == layout->passes - 1;
        for (png_uint_32 y = last ? first : 0; y < (last ? end : layout->height); ++y) {
            png_read_row(png, rows + y * stride, nullptr);
        }
    }
}

bool readPassRows(png_structp png, const PngLayout* layout, int firstPass, png_uint_32 first, png_uint_32 end,
                  unsigned char* rows, std::size_t stride)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    readPasses(png, layout, firstPass, first, end, rows, stride);
    return true;
}

// The resolution and color space Qt's reader gives the picture.
void describe(QImage& image, const PngLayout& layout)
{
    if (layout.dotsPerMeterX > 0 && layout.dotsPerMeterX <= INT_MAX) {
        image.setDotsPerMeterX(static_cast<int>(layout.dotsPerMeterX));
    }
    if (layout.dotsPerMeterY > 0 && layout.dotsPerMeterY <= INT_MAX) {
        image.setDotsPerMeterY(static_cast<int>(layout.dotsPerMeterY));
    }
    if (layout.srgb) {
        image.setColorSpace(QColorSpace::SRgb);
    }
}

// A 16-bit sample in 8 bits, rounded as libpng's png_set_scale_16 rounds it.
int narrowed(const unsigned char* sample)
{
    const int high = sample[0];
    return high + (((sample[1] - high + 128) * 65535) >> 24);
}

// A pixel of 16-bit samples in 8 bits; an alpha above 0 stays above 0.
QRgb narrowedPixel(const unsigned char* p)
{
    const int alpha = narrowed(p + 6);
    const bool faint = alpha == 0 && (p[6] | p[7]) != 0;
    return qRgba(narrowed(p), narrowed(p + 2), narrowed(p + 4), faint ? 1 : alpha);
}

QImage cornerImage(const PngLayout& layout, const std::vector<unsigned char>& kept, QSize corner)
{
    QImage image(corner, QImage::Format_ARGB32);
    for (int y = 0; y < corner.height(); ++y) {
        const unsigned char* row = kept.data() + static_cast<std::size_t>(y) * layout.rowBytes;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < corner.width(); ++x) {
            line[x] = layout.deep ? narrowedPixel(row + 8 * x)
                                  : qRgba(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
        }
    }
    describe(image, layout);
    return image;
}

// The header, and every row turned into Format_RGBA64's samples: 16 bits each in the machine's
// order, the transparent color's pixels given alpha 0 and every other pixel 65535.
bool readDeepLayout(png_structp png, png_infop info, PngLayout* layout)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    readInfo(png, info, layout);
    png_set_tRNS_to_alpha(png);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_swap(png);
    }
    settleRows(png, info, layout);
    return png_get_channels(png, info) == 4 && png_get_bit_depth(png, info) == 16;
}

// True when the chunks after the signature run to an IEND inside the file.
bool chunksComplete(QByteArrayView bytes)
{
    qsizetype at = 8;
    while (bytes.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(bytes.data() + at);
        if (length > 0x7fffffffu || static_cast<quint64>(bytes.size() - at - 12) < length) {
            return false;
        }
        if (bytes.sliced(at + 4, 4) == QByteArrayView("IEND")) {
            return true;
        }
        at += 12 + static_cast<qsizetype>(length);
    }
    return false;
}

class PngReader {
public:
    explicit PngReader(PngRead& read)
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning))
        , m_info(m_png != nullptr ? png_create_info_struct(m_png) : nullptr)
    {
        if (m_info != nullptr) {
            png_set_read_fn(m_png, &read, readBytes);
        }
    }
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png;
    png_infop m_info;
};

bool tooLargeForQt(const PngLayout& layout)
{
    const quint64 limitBytes = quint64(std::max(0, QImageReader::allocationLimit())) * 1024 * 1024;
    return limitBytes > 0 && quint64(layout.width) * layout.height * 4 > limitBytes;
}

PngFault damagedPng(const QString& detail)
{
    return {PngFaultKind::Damaged, detail};
}

}  // namespace

PictureFault pictureFault(const PngFault& fault, const QString& name)
{
    switch (fault.kind) {
    case PngFaultKind::TooLarge: return {PictureFaultKind::PictureTooLarge, name, fault.detail};
    case PngFaultKind::OutOfMemory: return {PictureFaultKind::Damaged, name, QStringLiteral("out of memory")};
    case PngFaultKind::SinkRefused:
    case PngFaultKind::Damaged: break;
    }
    return {PictureFaultKind::Damaged, name, fault.detail};
}

Result<void, PngFault> readPngRows(QByteArrayView bytes, const PngRowSink& sink)
{
    if (!chunksComplete(bytes)) {
        return damagedPng(QStringLiteral("the file is cut short"));
    }
    PngRead read{reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()), 0, {}};
    const PngReader reader(read);
    if (reader.info() == nullptr) {
        return PngFault{PngFaultKind::OutOfMemory, {}};
    }
    PngLayout layout;
    if (!readLayout(reader.png(), reader.info(), &layout, RowBytes::Argb32)) {
        return damagedPng(QString::fromUtf8(read.error));
    }
    const QSize size(int(std::min<png_uint_32>(layout.width, INT_MAX)), int(std::min<png_uint_32>(layout.height, INT_MAX)));
    qsizetype stride = 0;
    unsigned char* rows = sink.allocate(size, &stride);
    if (rows == nullptr) {
        return PngFault{PngFaultKind::SinkRefused, {}};
    }
    // The earlier passes of an interlaced picture complete no row; after them, bands of the last.
    constexpr png_uint_32 Band = 64;
    for (png_uint_32 first = 0; first < layout.height; first += Band) {
        const png_uint_32 end = std::min(layout.height, first + Band);
        const int pass = first == 0 ? 0 : layout.passes - 1;
        if (!readPassRows(reader.png(), &layout, pass, first, end, rows, static_cast<std::size_t>(stride))) {
            return damagedPng(QString::fromUtf8(read.error));
        }
        if (!sink.rowsDone(int(end))) {
            break;
        }
    }
    return {};
}

Result<QImage, PngFault> readPngTopLeft(QByteArrayView bytes, QSize corner)
{
    PngRead read{reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()), 0, {}};
    const PngReader reader(read);
    if (reader.info() == nullptr) {
        return PngFault{PngFaultKind::OutOfMemory, {}};
    }
    PngLayout layout;
    if (!readLayout(reader.png(), reader.info(), &layout, RowBytes::Rgba)) {
        return damagedPng(QString::fromUtf8(read.error));
    }
    if (tooLargeForQt(layout)) {
        return PngFault{PngFaultKind::TooLarge, QStringLiteral("%1 x %2 pixels").arg(layout.width).arg(layout.height)};
    }
    const QSize kept(int(std::min<png_uint_32>(layout.width, png_uint_32(corner.width()))),
                     int(std::min<png_uint_32>(layout.height, png_uint_32(corner.height()))));
    std::vector<unsigned char> keptRows(static_cast<std::size_t>(kept.height()) * layout.rowBytes);
    std::vector<unsigned char> scratch(layout.rowBytes);
    // Rows stored in order end at the corner's last; interlaced passes reach every row.
    const png_uint_32 lastRow = layout.passes > 1 ? layout.height - 1 : png_uint_32(kept.height() - 1);
    if (!readRows(reader.png(), &layout, lastRow, keptRows.data(), png_uint_32(kept.height()), scratch.data())) {
        return damagedPng(QString::fromUtf8(read.error));
    }
    if (!chunksComplete(bytes)) {
        return damagedPng(QStringLiteral("the file is cut short"));
    }
    return cornerImage(layout, keptRows, kept);
}

std::optional<Result<QImage, PngFault>> readKeyedDeepPng(QByteArrayView bytes)
{
    const auto chunks = pngChunks(bytes);
    if (!chunks) {
        return std::nullopt;
    }
    const PngHeader header = pngHeaderOf(bytes, *chunks);
    if (header.bitDepth != 16 || header.colorType != 2 || findPngChunk(*chunks, "tRNS") == nullptr) {
        return std::nullopt;
    }
    PngRead read{reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::size_t>(bytes.size()), 0, {}};
    const PngReader reader(read);
    if (reader.info() == nullptr) {
        return PngFault{PngFaultKind::OutOfMemory, {}};
    }
    PngLayout layout;
    if (!readDeepLayout(reader.png(), reader.info(), &layout)) {
        return damagedPng(QString::fromUtf8(read.error));
    }
    QImage image(int(std::min<png_uint_32>(layout.width, INT_MAX)), int(std::min<png_uint_32>(layout.height, INT_MAX)),
                 QImage::Format_RGBA64);
    if (image.isNull() || static_cast<std::size_t>(image.bytesPerLine()) < layout.rowBytes) {
        return PngFault{PngFaultKind::OutOfMemory, {}};
    }
    if (!readPassRows(reader.png(), &layout, 0, 0, layout.height, image.bits(), static_cast<std::size_t>(image.bytesPerLine()))) {
        return damagedPng(QString::fromUtf8(read.error));
    }
    describe(image, layout);
    return image;
}

namespace {

// Whether a chunk leaves Qt's picture no more than its pixels, resolution and sRGB color space:
// a transparent color, a color profile, text or an offset would make it more. gAMA and cHRM
// only do beside an sRGB chunk, which Qt prefers to them.
bool onlyOfPixels(const QByteArray& type, bool srgb)
{
    return type == "IHDR" || type == "IDAT" || type == "IEND" || type == "pHYs" || type == "sRGB"
           || (srgb && (type == "gAMA" || type == "cHRM"));
}

}  // namespace

std::optional<QImage> readPlainPng(QByteArrayView bytes)
{
    // Beyond a small sheet, the decode's time is what counts, not the start of Qt's reader.
    constexpr qint64 PlainPixels = qint64{1024} * 1024;
    const auto chunks = pngChunks(bytes);
    if (!chunks) {
        return std::nullopt;
    }
    const PngHeader header = pngHeaderOf(bytes, *chunks);
    const bool srgb = findPngChunk(*chunks, "sRGB") != nullptr;
    const bool plain = header.bitDepth == 8 && (header.colorType == 2 || header.colorType == 6) && header.interlace == 0
                       && qint64{header.width} * header.height <= std::min<qint64>(PlainPixels, maxPicturePixels())
                       && std::all_of(chunks->begin(), chunks->end(),
                                      [srgb](const PngChunk& c) { return onlyOfPixels(c.type, srgb); });
    if (!plain) {
        return std::nullopt;
    }
    Result<QImage, PngFault> read = readPngTopLeft(bytes, QSize(header.width, header.height));
    // An sRGB chunk libpng would not take leaves gAMA and cHRM to decide the color space.
    if (!read || read->colorSpace().isValid() != srgb) {
        return std::nullopt;
    }
    QImage picture = std::move(read).value();
    // Without an alpha channel every alpha is 255, which is what a Format_RGB32 pixel holds.
    if (header.colorType == 2) {
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return picture;
}

}  // namespace tintora
