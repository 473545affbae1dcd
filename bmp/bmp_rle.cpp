/*
 * Decodes run-length encoded pixels by reading the stream two bytes at a time. decodeRle loops
 * over runPair, which sends a nonzero count to putEncodedRun and a zero to runEscape for line
 * ends, jumps and literal runs. All of them read from one RleInput and paint through one
 * RleCanvas, which tracks the position in the full picture even where nothing is kept. The Step
 * each pair returns decides whether the loop goes on, succeeds or fails.
 */
#include "bmp/bmp_rle.h"

namespace tintora::bmp {

namespace {

class RleInput {
public:
    explicit RleInput(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    bool has(qsizetype count) const { return m_bytes.size() - m_pos >= count; }
    // Does no bounds check, so has() must have covered the byte first. The cast keeps bytes from
    // 128 up from turning negative.
    int next() { return static_cast<uchar>(m_bytes[m_pos++]); }

    // Absolute runs are padded to a 16-bit boundary; a stream may end without the pad.
    void skipPadding()
    {
        // Everything but an absolute run takes an even number of bytes, so an odd position means a
        // pad is due: a run of 3 one-byte pixels at the start ends at 5 and skips to 6.
        if (m_pos % 2 != 0 && has(1)) {
            ++m_pos;
        }
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Rows are counted from the bottom, as they are stored; pixels past a row's end are dropped,
// and so are those outside the kept top-left corner.
class RleCanvas {
public:
    RleCanvas(QSize size, QImage& kept)
        : m_kept(kept)
        , m_width(size.width())
        , m_height(size.height())
    {
    }

    void put(QRgb color)
    {
        if (m_x >= m_width) {
            return;
        }
        // Row 0 is the bottom line, so in a picture 10 high it lands on y = 9. The result is never
        // negative because decodeRle stops once the rows are done and move() refuses to go past
        // them.
        const int y = m_height - 1 - m_row;
        if (y < m_kept.height() && m_x < m_kept.width()) {
            reinterpret_cast<QRgb*>(m_kept.scanLine(y))[m_x] = color;
        }
        ++m_x;
    }

    void endLine()
    {
        m_x = 0;
        ++m_row;
    }

    bool move(int dx, int dy)
    {
        // Landing exactly on the row's end is allowed, since an end of line may follow: at x = 8
        // of 10, a dx of 2 passes and 3 fails.
        if (m_x + dx > m_width || m_row + dy >= m_height) {
            return false;
        }
        m_x += dx;
        m_row += dy;
        return true;
    }

    bool rowsDone() const { return m_row >= m_height; }
    bool filled() const { return rowsDone() || (m_row == m_height - 1 && m_x >= m_width); }

private:
    QImage& m_kept;
    int m_width;
    int m_height;
    int m_x = 0;
    int m_row = 0;
};

struct RleFormat {
    Compression kind;
    const Palette& palette;

    int bytesFor(int pixels) const
    {
        switch (kind) {
        case Compression::Rle4: return (pixels + 1) / 2;
        case Compression::Rle24: return pixels * 3;
        default: return pixels;
        }
    }
};

// Blue is passed in because an encoded run has already read it as the second byte of its pair.
QRgb readBgr(RleInput& input, int blue)
{
    const int green = input.next();
    return qRgb(input.next(), green, blue);
}

bool putEncodedRun(RleInput& input, RleCanvas& canvas, const RleFormat& format, int count, int value)
{
    if (format.kind == Compression::Rle24) {
        if (!input.has(2)) {
            return false;
        }
        const QRgb color = readBgr(input, value);
        for (int i = 0; i < count; ++i) {
            canvas.put(color);
        }
        return true;
    }
    const bool halves = format.kind == Compression::Rle4;
    // In RLE4 the value holds two indexes that alternate: 0x1f paints 1, 15, 1, 15. Otherwise both
    // colors are the same.
    const QRgb first = format.palette[static_cast<std::size_t>(halves ? value >> 4 : value)];
    const QRgb second = format.palette[static_cast<std::size_t>(halves ? value & 0x0f : value)];
    for (int i = 0; i < count; ++i) {
        canvas.put(i % 2 == 0 ? first : second);
    }
    return true;
}

bool putAbsoluteRun(RleInput& input, RleCanvas& canvas, const RleFormat& format, int count)
{
    // The whole run is checked up front, so the loop can read freely and a short run paints
    // nothing.
    if (!input.has(format.bytesFor(count))) {
        return false;
    }
    int byte = 0;
    for (int i = 0; i < count; ++i) {
        switch (format.kind) {
        case Compression::Rle24: canvas.put(readBgr(input, input.next())); break;
        case Compression::Rle4:
            // An even pixel reads a new byte and uses its high half; the odd one after it shifts
            // the low half up into that place. From 0xab come 0xa, then 0xb, the mask dropping
            // what was shifted beyond.
            byte = i % 2 == 0 ? input.next() : byte << 4;
            canvas.put(format.palette[static_cast<std::size_t>((byte >> 4) & 0x0f)]);
            break;
        default: canvas.put(format.palette[static_cast<std::size_t>(input.next())]); break;
        }
    }
    input.skipPadding();
    return true;
}

BmpFault brokenStream()
{
    return damaged(QStringLiteral("the compressed pixel data is broken"));
}

// Short differs from Broken in that decodeRle may still accept it, if the picture was already
// full.
enum class Step { Go, End, Short, Broken };

// A pair starting with 0: end of line, end of bitmap, delta or an absolute run.
Step runEscape(RleInput& input, RleCanvas& canvas, const RleFormat& format, int code)
{
    switch (code) {
    case 0: canvas.endLine(); return Step::Go;
    case 1: return Step::End;
    case 2: {
        if (!input.has(2)) {
            return Step::Short;
        }
        const int dx = input.next();
        const int dy = input.next();
        return canvas.move(dx, dy) ? Step::Go : Step::Broken;
    }
    default: return putAbsoluteRun(input, canvas, format, code) ? Step::Go : Step::Short;
    }
}

Step runPair(RleInput& input, RleCanvas& canvas, const RleFormat& format)
{
    if (!input.has(2)) {
        return Step::Short;
    }
    const int count = input.next();
    const int value = input.next();
    if (count > 0) {
        return putEncodedRun(input, canvas, format, count, value) ? Step::Go : Step::Short;
    }
    return runEscape(input, canvas, format, value);
}

}  // namespace

Check decodeRle(QByteArrayView stream, Compression kind, const Palette& palette, QSize size, QImage& image)
{
    RleInput input(stream);
    RleCanvas canvas(size, image);
    const RleFormat format{kind, palette};
    // Bytes after the last row's end of line are not looked at, so an end marker there is
    // optional.
    while (!canvas.rowsDone()) {
        switch (runPair(input, canvas, format)) {
        case Step::Go: break;
        // An early end is a success; pixels not reached keep the color the image was filled with.
        case Step::End: return {};
        case Step::Broken: return brokenStream();
        case Step::Short:
            // A stream that only lacks its end marker is complete.
            return canvas.filled() ? Check() : Check(cutShort());
        }
    }
    return {};
}

}  // namespace tintora::bmp
