/*
 * Takes a written file from its open descriptor to a yes or no on its pixels. The bytes are read
 * in full, decoded by the first reader that takes them, and compared in one common pixel format.
 * For a GIF the expected picture is first adjusted where both pictures are fully transparent,
 * because the comparison weighs the color under zero alpha too.
 */
#include "pictures/picture_read_back.h"

#include "bmp/bmp.h"
#include "pictures/gif_color_tables.h"
#include "pictures/png_top_left.h"

#include <QBuffer>
#include <QImageReader>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tintora {

Result<QByteArray, PictureFault> readBack(int fd, qint64 size, const QString& name)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // Each read names its own offset, so the descriptor's file position neither matters nor
        // moves, and a short read resumes where it stopped.
        const ssize_t got = ::pread(fd, bytes.data() + done, static_cast<std::size_t>(size - done), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before `size`; errno says nothing then, so that case gets its
        // own words.
        if (got <= 0) {
            const QString why = got < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it is shorter than written");
            return PictureFault{PictureFaultKind::ReadFailed, name, why};
        }
        done += got;
    }
    return bytes;
}

QImage pictureInBytes(QByteArrayView bytes)
{
    if (looksLikeBmp(bytes)) {
        return decodeBmp(bytes).valueOr(QImage());
    }
    // Read as a whole load reads it, which takes a plain PNG by itself.
    if (std::optional<QImage> plain = readPlainPng(bytes)) {
        return *std::move(plain);
    }
    // Once this reader takes the bytes its answer is final: a fault gives a null picture and Qt is
    // not tried.
    if (const auto keyed = readKeyedDeepPng(bytes)) {
        return keyed->valueOr(QImage());
    }
    QByteArray copy = bytes.toByteArray();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

QImage withHiddenColorsOf(QImage expected, QByteArrayView original, QByteArrayView written)
{
    if (!looksLikeGif(original)) {
        return expected;
    }
    const QImage shown = pictureInBytes(written).convertToFormat(QImage::Format_ARGB32);
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    // Written bytes that do not decode end here too; the size mismatch is left for samePixels to
    // refuse.
    if (shown.size() != expected.size()) {
        return expected;
    }
    for (int y = 0; y < expected.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(expected.scanLine(y));
        const auto* shownLine = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            // Expected 0x00112233 against shown 0x00445566 takes the shown value; if either alpha
            // is not zero the expected pixel stays, so a real difference still counts.
            if (qAlpha(line[x]) == 0 && qAlpha(shownLine[x]) == 0) {
                line[x] = shownLine[x];
            }
        }
    }
    return expected;
}

bool samePixels(const QImage& shown, const QImage& expected)
{
    if (shown.isNull() || shown.size() != expected.size()) {
        return false;
    }
    // At 8 bits a channel, 0x1234 and 0x1256 would both become 0x12 and pass as equal.
    const bool deep = shown.depth() == 64 || expected.depth() == 64;
    const QImage::Format common = deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    const QImage a = shown.convertToFormat(common);
    const QImage b = expected.convertToFormat(common);
    // Row by row: QImage's own comparison also weighs the color space a file names, which is no pixel.
    const std::size_t rowBytes = static_cast<std::size_t>(a.width()) * (deep ? 8 : 4);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace tintora
