/*
 * Builds PNG and GIF test files as raw bytes, so a test decides which chunks, tables and sample
 * depths a file holds. Small helpers supply integers, packed rows and compressed pixel data, and
 * the public builders append these to a signature in file order. The PNG builders deflate filtered
 * rows and wrap them with pngChunk, while the GIF builders join a header, gifFrame blocks and a
 * trailer byte. Two functions start from a QImage instead: one splices chunks into Qt's own PNG
 * output, the other computes expected pixels through convertColors.
 */
#include "support/picture_fixtures.h"

#include "pictures/png_chunks.h"
#include "pictures/qt_color.h"

#include <QBuffer>

#include <QtEndian>

#include <zlib.h>

namespace tintora::test {
namespace {

QByteArray bigEndian(std::uint32_t value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(int value)
{
    return QByteArray(1, static_cast<char>(value & 0xFF)) + QByteArray(1, static_cast<char>(value >> 8));
}

QByteArray rgbEntries(const std::vector<ColorValue>& colors)
{
    QByteArray bytes;
    for (ColorValue color : colors) {
        const ColorComponents c = splitColor(color);
        bytes += static_cast<char>(c.red);
        bytes += static_cast<char>(c.green);
        bytes += static_cast<char>(c.blue);
    }
    return bytes;
}

// Packs indices from the high bits of a byte down, as PNG wants: at depth 2, x = 1 starts at bit 2
// and is shifted left by 8 - 2 - 2 = 4. Depth must be 1, 2, 4 or 8 so that no index straddles two
// bytes, and colors must be from 1 to 2^depth, or the modulo fails or an index spills into its
// neighbour.
QByteArray packedRows(int width, int height, int depth, int colors)
{
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';  // filter: none
        // Rounds up to whole bytes: 7 pixels of 4 bits are 28 bits and take 4 bytes, the unused
        // low bits staying zero.
        QByteArray row((width * depth + 7) / 8, '\0');
        for (int x = 0; x < width; ++x) {
            const int index = (x + y) % colors;
            const int bit = x * depth;
            row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - depth - bit % 8)));
        }
        rows += row;
    }
    return rows;
}

QByteArray zlibBytes(const QByteArray& raw)
{
    // compressBound gives the worst case, so the buffer is large enough; compress then overwrites
    // size with the real length, which the truncation below relies on.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// LZW data that never grows its code width: a clear code before every run of codes that would.
QByteArray lzwFrame(const QByteArray& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    // With minCodeSize 2, codes are 3 bits wide and a run is 2 codes. After a clear, a decoder's
    // first code adds no table entry and the second adds entry 6, so the table never fills up to
    // where 4-bit codes begin.
    const int perRun = clear - 2;
    std::vector<int> codes;
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % perRun == 0) {
            codes.push_back(clear);
        }
        codes.push_back(static_cast<uchar>(indices[i]));
    }
    // The end-of-information code is the one after the clear code.
    codes.push_back(clear + 1);
    QByteArray data;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (int code : codes) {
        // Codes fill bytes from the low bit up: the 3-bit codes 4, 0, 1 give 4 + (1 << 6) = 0x44
        // as the first byte, with one bit left over for the next.
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data += static_cast<char>(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) {
        data += static_cast<char>(buffer & 0xFF);
    }
    QByteArray blocks(1, static_cast<char>(minCodeSize));
    // A GIF sub-block states its length in one byte, so the data is cut at 255 bytes; the zero
    // length appended at the end closes the chain.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        blocks += static_cast<char>(part.size());
        blocks += part;
    }
    return blocks + '\0';
}

QByteArray gifFrame(const QByteArray& localTable, int transparentIndex)
{
    QByteArray frame = QByteArrayLiteral("\x21\xF9\x04\x05");  // disposal 1, transparent
    frame += littleEndian16(20);                                // delay
    frame += static_cast<char>(transparentIndex);
    frame += '\0';
    frame += '\x2C';
    frame += littleEndian16(0) + littleEndian16(0) + littleEndian16(4) + littleEndian16(2);
    // The high bit announces a local table and the low three bits, here 1, give its size as 2^(1 +
    // 1) = 4. A non-empty localTable must therefore hold exactly 12 bytes, or the decoder loses
    // its place.
    frame += localTable.isEmpty() ? '\0' : '\x81';  // a local table of 4 entries
    frame += localTable;
    QByteArray indices;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            indices += static_cast<char>((x + y) % 4);
        }
    }
    // Indices run from 0 to 3, which a minimum code size of 2 just covers.
    return frame + lzwFrame(indices, 2);
}

}  // namespace

QByteArray indexedPng(int depth, const std::vector<ColorValue>& colors)
{
    const int width = 7;
    const int height = 3;
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += static_cast<char>(depth);
    // Color type 3 (palette), then compression, filter and interlace methods, all 0.
    header += QByteArrayLiteral("\x03\x00\x00\x00");
    const QByteArray idat = zlibBytes(packedRows(width, height, depth, static_cast<int>(colors.size())));
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += pngChunk("IHDR", header);
    file += pngChunk("gAMA", bigEndian(45455));
    file += pngChunk("PLTE", rgbEntries(colors));
    // One alpha byte covers entry 0; entries beyond the end of tRNS count as opaque.
    file += pngChunk("tRNS", QByteArrayLiteral("\x00"));
    file += pngChunk("pHYs", bigEndian(2835) + bigEndian(2835) + QByteArray(1, '\1'));
    file += pngChunk("tEXt", QByteArrayLiteral("Author\0a tile artist"));
    // Both halves belong to one zlib stream, so a reader has to join the IDAT data before
    // inflating it.
    file += pngChunk("IDAT", idat.left(idat.size() / 2));
    file += pngChunk("IDAT", idat.mid(idat.size() / 2));
    file += pngChunk("tIME", QByteArrayLiteral("\x07\xEA\x0C\x19\x0C\x00\x00"));
    file += pngChunk("IEND", {});
    return file;
}

QByteArray greyPngWithKey(int depth, const std::vector<int>& samples, int key, int background)
{
    const auto width = static_cast<int>(samples.size());
    QByteArray header = bigEndian(static_cast<std::uint32_t>(width)) + bigEndian(1);
    header += static_cast<char>(depth);
    header += QByteArrayLiteral("\x00\x00\x00\x00");
    QByteArray row((width * depth + 7) / 8, '\0');
    for (int x = 0; x < width; ++x) {
        if (depth == 16) {
            // A 16-bit sample fills two whole bytes, high byte first, and needs none of the bit
            // packing used for smaller depths.
            qToBigEndian(static_cast<quint16>(samples[static_cast<std::size_t>(x)]), row.data() + 2 * x);
        } else {
            const int bit = x * depth;
            row[bit / 8] = static_cast<char>(row[bit / 8] | (samples[static_cast<std::size_t>(x)] << (8 - depth - bit % 8)));
        }
    }
    // For grey pictures tRNS and bKGD hold a two-byte sample at any bit depth, unlike the packed
    // pixels.
    const auto sample16 = [](int value) {
        QByteArray bytes(2, Qt::Uninitialized);
        qToBigEndian(static_cast<quint16>(value), bytes.data());
        return bytes;
    };
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    file += pngChunk("IHDR", header);
    file += pngChunk("tRNS", sample16(key));
    file += pngChunk("bKGD", sample16(background));
    // The single zero byte in front is the row's filter type, none.
    file += pngChunk("IDAT", zlibBytes(QByteArray(1, '\0') + row));
    file += pngChunk("IEND", {});
    return file;
}

QByteArray twoFrameGif(const std::vector<ColorValue>& global, const std::vector<ColorValue>& local)
{
    QByteArray file = QByteArrayLiteral("GIF89a");
    file += littleEndian16(4) + littleEndian16(2);
    file += QByteArrayLiteral("\x81\x00\x00");  // a global table of 4 entries
    file += rgbEntries(global);
    // The trailing sub-block holds a loop count of 0, which means repeat forever.
    file += QByteArrayLiteral("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00");
    file += gifFrame({}, 0);
    file += QByteArrayLiteral("\x21\xFE\x05tiles\x00");
    file += gifFrame(rgbEntries(local), 1);
    return file + '\x3B';
}

QByteArray twoFrameGifSharingItsTable(const std::vector<ColorValue>& global)
{
    QByteArray file = QByteArrayLiteral("GIF89a");
    file += littleEndian16(4) + littleEndian16(2);
    file += QByteArrayLiteral("\x81\x00\x00");
    file += rgbEntries(global);
    // An empty local table clears the table flag in the frame, so the decoder falls back to the
    // global one.
    file += gifFrame({}, 0);
    file += gifFrame({}, 1);
    return file + '\x3B';
}

QByteArray pngWithAncillaryChunks(const QImage& picture)
{
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    const auto chunks = pngChunks(written);
    QByteArray file = written.left(PngSignatureBytes);
    // When the chunk list cannot be read, the loop has nothing to do and the result is just the
    // signature.
    for (const PngChunk& chunk : chunks.valueOr({})) {
        const QByteArray whole = written.mid(chunk.offset, chunk.endOffset() - chunk.offset);
        if (chunk.type == "IDAT") {
            file += pngChunk("gAMA", bigEndian(45455));
            file += pngChunk("iTXt", QByteArrayLiteral("Title\0\0\0\0\0brick wall"));
            file += pngChunk("pHYs", bigEndian(3780) + bigEndian(2835) + QByteArray(1, '\1'));
            file += whole;
            file += pngChunk("tEXt", QByteArrayLiteral("Software\0a tile editor"));
        } else if (chunk.type == "IEND") {
            file += pngChunk("tIME", QByteArrayLiteral("\x07\xEA\x0C\x19\x0C\x00\x00"));
            file += whole;
        } else if (chunk.type != "pHYs" && chunk.type != "tEXt" && chunk.type != "gAMA") {
            // Copies the remaining chunks unchanged. Any pHYs, tEXt or gAMA that Qt wrote is
            // dropped, since the ones added around the pixel data take their place.
            file += whole;
        }
    }
    return file;
}

QImage recoloredVisible(QImage picture, std::span<const ConversionRule> rules)
{
    const bool deep = picture.depth() == 64;
    // Both formats keep color unmultiplied by alpha, so translucent pixels are compared by their
    // true color, and scanLine can be read as QRgba64 or QRgb.
    picture = picture.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (deep) {
                QRgba64& p = reinterpret_cast<QRgba64*>(picture.scanLine(y))[x];
                std::vector<ColorValue> color{fromQRgb(p.toArgb32())};
                // The one-element vector is rewritten in place by convertColors. A pixel that no
                // rule changes is not written back and so keeps its full 16-bit channels.
                if (p.alpha() != 0 && convertColors(color, rules) > 0) {
                    const ColorComponents c = splitColor(color[0]);
                    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and
                    // 0x12 becomes 0x1212.
                    p = QRgba64::fromRgba64(static_cast<quint16>(c.red * 257), static_cast<quint16>(c.green * 257),
                                            static_cast<quint16>(c.blue * 257), p.alpha());
                }
            } else {
                QRgb& p = reinterpret_cast<QRgb*>(picture.scanLine(y))[x];
                std::vector<ColorValue> color{fromQRgb(p)};
                if (qAlpha(p) != 0 && convertColors(color, rules) > 0) {
                    // The top byte of a QRgb is its alpha, which stays from the old pixel while
                    // the lower three bytes come from the new color.
                    p = (p & 0xFF000000u) | (toQRgb(color[0]) & 0x00FFFFFFu);
                }
            }
        }
    }
    return picture;
}

}  // namespace tintora::test
