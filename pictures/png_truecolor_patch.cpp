#include "pictures/png_truecolor_patch.h"

#include "pictures/png_chunks.h"
#include "pictures/png_encoder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>

namespace tintora {
namespace {

constexpr int Grey = 0;
constexpr int AlphaBit = 4;
constexpr int ColorBit = 2;

// A pixel's samples at the output's bit depth: red, green, blue, alpha.
using Samples = std::array<unsigned, 4>;

int maxSample(int depth)
{
    // Depth 4 gives 15, depth 8 gives 255 and depth 16 gives 65535.
    return (1 << depth) - 1;
}

class PixelSource {
public:
    // Converting once up front lets at() cast scan lines directly. Both formats store color not
    // premultiplied by alpha, so the samples need no division.
    PixelSource(const QImage& picture, int depth)
        : m_depth(depth), m_image(picture.convertToFormat(depth == 16 ? QImage::Format_RGBA64 : QImage::Format_ARGB32))
    {
    }

    // Below 8 bits, the caller has made sure every value fits.
    Samples at(int x, int y) const
    {
        if (m_depth == 16) {
            const QRgba64 p = reinterpret_cast<const QRgba64*>(m_image.constScanLine(y))[x];
            return Samples{p.red(), p.green(), p.blue(), p.alpha()};
        }
        const QRgb p = reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x];
        Samples s{static_cast<unsigned>(qRed(p)), static_cast<unsigned>(qGreen(p)), static_cast<unsigned>(qBlue(p)),
                  static_cast<unsigned>(qAlpha(p))};
        if (m_depth < 8) {
            const unsigned max = static_cast<unsigned>(maxSample(m_depth));
            for (int c = 0; c < 3; ++c) {
                // At depth 4 a level of 170 becomes 170 * 15 / 255 = 10. The division is exact
                // only for levels that needsOf found to fit; others would be rounded down.
                s[static_cast<std::size_t>(c)] = s[static_cast<std::size_t>(c)] * max / 255;
            }
        }
        return s;
    }

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

private:
    int m_depth;
    QImage m_image;
};

// The one color that tRNS declares transparent, as 16-bit big-endian samples in the file's own
// depth: one for grey, three for RGB. There is no key when the pixels carry their own alpha or the
// chunk is too short. The alpha of 0 in the result plays no part in sameColor.
std::optional<Samples> transparentKey(QByteArrayView bytes, const PngChunk* trns, int colorType)
{
    if (!trns || (colorType & AlphaBit)) {
        return std::nullopt;
    }
    const auto sample = [&](int i) { return unsigned{qFromBigEndian<quint16>(bytes.data() + trns->dataOffset() + 2 * i)}; };
    if (colorType == Grey && trns->length >= 2) {
        return Samples{sample(0), sample(0), sample(0), 0};
    }
    if (trns->length >= 6) {
        return Samples{sample(0), sample(1), sample(2), 0};
    }
    return std::nullopt;
}

bool sameColor(const Samples& a, const Samples& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// What the pixels need of the output: color where grey was, depth 8 where a low depth cannot
// hold a grey, alpha where a visible pixel would match the tRNS key.
struct Needs {
    bool color = false;
    bool depth8 = false;
    bool alpha = false;
};

// Scans the whole picture against the original header, since one pixel is enough to force a wider
// layout.
Needs needsOf(const QImage& picture, const PngHeader& header, const std::optional<Samples>& key)
{
    Needs needs;
    const int depth = header.bitDepth;
    // Low depths are read at 8 bits here, because scaling down first would hide the greys that do
    // not fit.
    const PixelSource source(picture, depth == 16 ? 16 : 8);
    const unsigned lowMax = depth < 8 ? static_cast<unsigned>(maxSample(depth)) : 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            Samples s = source.at(x, y);
            if (!(header.colorType & ColorBit) && (s[0] != s[1] || s[1] != s[2])) {
                needs.color = true;
            }
            if (depth < 8) {
                // A grey fits when it is a multiple of 255 / lowMax. At depth 4, 34 * 15 = 510
                // leaves no remainder and maps to 2, while 35 * 15 = 525 leaves 15 and asks for
                // depth 8.
                if (s[0] * lowMax % 255 != 0) {
                    needs.depth8 = true;
                    continue;
                }
                s[0] = s[1] = s[2] = s[0] * lowMax / 255;
            }
            // A visible pixel equal to the key would vanish in the output; one with alpha 0 may
            // match it.
            if (key && s[3] != 0 && sameColor(s, *key)) {
                needs.alpha = true;
            }
        }
    }
    return needs;
}

PngHeader outputHeader(PngHeader header, const Needs& needs)
{
    if (needs.color) {
        header.colorType |= ColorBit;
    }
    if (needs.color || needs.depth8) {
        header.bitDepth = std::max(header.bitDepth, 8);
    }
    // Grey with alpha, like RGB with alpha, has 8 or 16 bits a sample.
    if (needs.alpha) {
        header.colorType |= AlphaBit;
        header.bitDepth = std::max(header.bitDepth, 8);
    }
    return header;
}

int channelsOf(int colorType)
{
    return ((colorType & ColorBit) ? 3 : 1) + ((colorType & AlphaBit) ? 1 : 0);
}

// Samples of 16 bits go high byte first. Below 8 bits they are packed from the high end of each
// byte and ORed in, so the row must start zeroed. At depth 2, index 1 starts at bit 2 and shifts
// by 8 - 2 - 2 = 4, so a value of 3 sets 0x30.
void putSample(unsigned char* row, std::size_t index, int depth, unsigned value)
{
    if (depth == 16) {
        row[2 * index] = static_cast<unsigned char>(value >> 8);
        row[2 * index + 1] = static_cast<unsigned char>(value & 0xFF);
    } else if (depth == 8) {
        row[index] = static_cast<unsigned char>(value);
    } else {
        const std::size_t bit = index * static_cast<std::size_t>(depth);
        row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | (value << (8 - depth - static_cast<int>(bit % 8))));
    }
}

// The IHDR chunk of the header, rows stored in order: the one compressor writes no interlacing.
QByteArray headerChunk(const PngHeader& header)
{
    // Bytes 10 to 12 stay zero: the compression method, the filter method and no interlacing.
    QByteArray data(13, '\0');
    qToBigEndian(static_cast<quint32>(header.width), data.data());
    qToBigEndian(static_cast<quint32>(header.height), data.data() + 4);
    data[8] = static_cast<char>(header.bitDepth);
    data[9] = static_cast<char>(header.colorType);
    return pngChunk("IHDR", data);
}

// The tRNS key at the output's bit depth: what a transparent pixel of the picture had stored,
// since a picture without an alpha channel has no other transparent pixels. Qt's reader gives
// those of a grey picture as black.
std::optional<Samples> keyAtDepth(std::optional<Samples> key, int fromDepth, int toDepth)
{
    if (key && fromDepth < toDepth) {
        for (int c = 0; c < 3; ++c) {
            (*key)[static_cast<std::size_t>(c)] = (*key)[static_cast<std::size_t>(c)]
                                                 * static_cast<unsigned>(maxSample(toDepth))
                                                 / static_cast<unsigned>(maxSample(fromDepth));
        }
    }
    return key;
}

// The picture's rows in the header's samples, as the compressor takes them; a transparent pixel
// keeps the stored key.
PngRows rowsOf(const PixelSource& source, const PngHeader& header, std::optional<Samples> key)
{
    const int channels = channelsOf(header.colorType);
    PngRows rows;
    rows.height = header.height;
    rows.rowBytes = static_cast<qsizetype>((static_cast<std::size_t>(header.width) * channels * header.bitDepth + 7) / 8);
    rows.pixelBytes = std::max(1, channels * header.bitDepth / 8);
    const bool color = header.colorType & ColorBit;
    const bool alpha = header.colorType & AlphaBit;
    const qsizetype rowBytes = rows.rowBytes;
    rows.readRow = [&source, header, color, alpha, rowBytes, key](int y, std::uint8_t* row) {
        std::fill(row, row + rowBytes, std::uint8_t{0});
        std::size_t index = 0;
        for (int x = 0; x < header.width; ++x) {
            Samples s = source.at(x, y);
            if (key && s[3] == 0) {
                s = *key;
            }
            putSample(row, index++, header.bitDepth, s[0]);
            if (color) {
                putSample(row, index++, header.bitDepth, s[1]);
                putSample(row, index++, header.bitDepth, s[2]);
            }
            if (alpha) {
                putSample(row, index++, header.bitDepth, s[3]);
            }
        }
    };
    return rows;
}

// tRNS or bKGD of a grey picture for the same grey at the output's depth, in RGB where the
// output is in color.
QByteArray greySampleFor(QByteArrayView data, int fromDepth, const PngHeader& to)
{
    unsigned grey = data.size() >= 2 ? unsigned{qFromBigEndian<quint16>(data.data())} : 0;
    if (fromDepth < to.bitDepth) {
        grey = grey * static_cast<unsigned>(maxSample(to.bitDepth)) / static_cast<unsigned>(maxSample(fromDepth));
    }
    const int samples = (to.colorType & ColorBit) ? 3 : 1;
    QByteArray out(2 * samples, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        qToBigEndian(static_cast<quint16>(grey), out.data() + 2 * i);
    }
    return out;
}

bool isAnimationChunk(const QByteArray& type)
{
    return type == "acTL" || type == "fcTL" || type == "fdAT";
}

// A chunk that describes the pixel data, carried over to a changed header.
std::optional<QByteArray> carriedOver(QByteArrayView bytes, const PngChunk& chunk, const PngHeader& from,
                                      const PngHeader& to)
{
    const QByteArray whole(bytes.data() + chunk.offset, chunk.endOffset() - chunk.offset);
    if (from.colorType == to.colorType && from.bitDepth == to.bitDepth) {
        return whole;
    }
    const QByteArrayView data(bytes.data() + chunk.dataOffset(), chunk.length);
    if (chunk.type == "tRNS" && (to.colorType & AlphaBit)) {
        return std::nullopt;
    }
    // Only a grey picture changes its layout under these chunks: RGB keeps its depth.
    if (chunk.type == "tRNS" || chunk.type == "bKGD") {
        return pngChunk(chunk.type, (from.colorType & ColorBit) ? QByteArray(data.data(), data.size())
                                                                : greySampleFor(data, from.bitDepth, to));
    }
    // sBIT counts bits a channel of the old layout.
    return std::nullopt;
}

bool describesPixels(const QByteArray& type)
{
    return type == "tRNS" || type == "bKGD" || type == "sBIT";
}

}  // namespace

bool isTruecolorOrGreyPng(QByteArrayView bytes)
{
    // After the 8 signature bytes and the 4 of the chunk length, the type sits at 12 and the data
    // at 16; the colour type is its tenth byte, at 25, so at least 26 bytes are needed.
    if (!looksLikePng(bytes) || bytes.size() <= 25 || QByteArrayView(bytes.data() + 12, 4) != "IHDR") {
        return false;
    }
    const int type = static_cast<uchar>(bytes[25]);
    return type == 0 || type == 2 || type == 4 || type == 6;
}

Result<QByteArray, QString> rewritePngPixels(QByteArrayView original, const QImage& recolored)
{
    const auto chunks = pngChunks(original);
    if (!chunks) {
        return chunks.fault();
    }
    const PngHeader header = pngHeaderOf(original, *chunks);
    if (header.colorType == 3 || recolored.width() != header.width || recolored.height() != header.height) {
        return QStringLiteral("not the truecolor or grey picture of this file");
    }
    const PngChunk* trns = nullptr;
    for (const PngChunk& chunk : *chunks) {
        if (chunk.type == "tRNS") {
            trns = &chunk;
        }
    }
    const std::optional<Samples> key = transparentKey(original, trns, header.colorType);
    PngHeader out = outputHeader(header, needsOf(recolored, header, key));
    out.interlace = 0;
    const PixelSource source(recolored, out.bitDepth);
    QByteArray pixelData;
    if (!appendPngImageData(pixelData, rowsOf(source, out, keyAtDepth(key, header.bitDepth, out.bitDepth)))) {
        return QStringLiteral("out of memory");
    }
    QByteArray file(original.data(), PngSignatureBytes);
    bool pixelsWritten = false;
    for (const PngChunk& chunk : *chunks) {
        if (chunk.type == "IHDR") {
            file += headerChunk(out);
        } else if (chunk.type == "IDAT") {
            if (!pixelsWritten) {
                file += pixelData;
                pixelsWritten = true;
            }
        } else if (isAnimationChunk(chunk.type)) {
            continue;
        } else if (describesPixels(chunk.type)) {
            if (const std::optional<QByteArray> kept = carriedOver(original, chunk, header, out)) {
                file += *kept;
            }
        } else {
            file.append(original.data() + chunk.offset, chunk.endOffset() - chunk.offset);
        }
    }
    return file;
}

}  // namespace tintora
