#include "pictures/picture_file.h"

#include "bmp/bmp.h"
#include "engine/tile.h"
#include "pictures/atomic_write.h"
#include "pictures/file_bytes.h"
#include "pictures/file_status.h"
#include "pictures/jpeg_scans.h"
#include "pictures/png_chunks.h"
#include "pictures/png_top_left.h"
#include "pictures/qt_color.h"
#include "pictures/reader_corner.h"
#include "pictures/stopping_buffer.h"
#include "pictures/tga_depth.h"
#include "pictures/timed_read.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace tintora {

namespace {

constexpr int Unbounded = std::numeric_limits<int>::max();

QSize cornerOf(PictureExtent extent)
{
    const int side = extent == PictureExtent::TopLeftTile ? TileSize : Unbounded;
    return {side, side};
}

PictureFault fault(PictureFaultKind kind, const QString& name, const QString& detail = {})
{
    return {kind, name, detail};
}

using Check = Result<void, PictureFault>;

PictureFault bmpFault(const QString& name, const BmpFault& decoded)
{
    switch (decoded.kind) {
    case BmpFaultKind::NotBmp: return fault(PictureFaultKind::NotPicture, name);
    case BmpFaultKind::Unsupported: return fault(PictureFaultKind::UnsupportedBmp, name, decoded.detail);
    case BmpFaultKind::TooLarge: return fault(PictureFaultKind::PictureTooLarge, name, decoded.detail);
    case BmpFaultKind::Wrapped:  // read by its own format's reader before it could come here
    case BmpFaultKind::Damaged: break;
    }
    return fault(PictureFaultKind::Damaged, name, decoded.detail);
}

// Loading: each check below runs before the next may touch the file.

// Only a regular file of a sane size is opened: a named pipe or a device would wait, or never end.
Check checkLoadable(const QString& name, const NameStatus& status, qint64 maxBytes)
{
    TINTORA_TRY(status);
    if (!status.value()) {
        return fault(PictureFaultKind::Missing, name);
    }
    const FileStatus& file = *status.value();
    if (file.kind == FileKind::Directory) {
        return fault(PictureFaultKind::Folder, name);
    }
    if (file.kind != FileKind::Regular) {
        return notRegularFile(file.kind, name);
    }
    if (file.size > maxBytes) {
        return fault(PictureFaultKind::TooLarge, name);
    }
    return {};
}

// A file descriptor closed when it goes; a QFile around it would ask the system about it twice more.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Opens without blocking, in case the name was swapped for a pipe since it was checked, and
// refuses what it then finds is no regular file.
Check openForReading(const QString& name, OpenFile& file)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == EACCES ? fault(PictureFaultKind::ReadDenied, name)
                               : systemFault(error, PictureFaultKind::OpenFailed, name);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return fault(PictureFaultKind::NotRegularFile, name);
    }
    file.fd = fd;
    return {};
}

Result<FileBytes, PictureFault> readBytes(const QString& name, const OpenFile& file, QSize corner, qint64 maxBytes)
{
    // For a corner of a large BMP only its rows are read; those below it are never touched.
    NeededRanges needed;
    if (corner.width() < Unbounded || corner.height() < Unbounded) {
        needed = [corner](QByteArrayView head, qint64 size) { return bmpTopLeftRanges(head, size, corner); };
    }
    Result<FileBytes, FileBytesFault> read = readFileBytes(file.fd, maxBytes, needed);
    if (!read) {
        return read.fault().kind == FileBytesFaultKind::ReadFailed
                   ? fault(PictureFaultKind::ReadFailed, name, read.fault().detail)
                   : fault(PictureFaultKind::ChangedWhileRead, name);
    }
    const QByteArrayView bytes = read->view();
    if (bytes.size() > maxBytes) {
        return fault(PictureFaultKind::TooLarge, name);
    }
    if (bytes.isEmpty()) {
        return fault(PictureFaultKind::Empty, name);
    }
    return std::move(read).value();
}

// BMP is ours alone to read; Qt's reader would be a second, different opinion of the same file.
bool isOtherFormat(const QByteArray& format)
{
    return !format.isEmpty() && format != "bmp" && format != "dib";
}

// The format Qt finds in the bytes, lower case; empty when none. A PNG says what it is in its
// first eight bytes, and Qt, asked, would load every image plugin to ask each of them first.
QByteArray contentFormat(QByteArray bytes)
{
    if (looksLikePng(bytes)) {
        return QByteArrayLiteral("png");
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer).toLower();
}

// The format the file's suffix names, when Qt has a reader for it.
QByteArray suffixFormat(const QString& name)
{
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    return QImageReader::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

// Qt refuses to make a picture of more bytes than its allocation limit, saying so on standard
// error: a 16-bit picture within the pixel bound may still take too many bytes a pixel.
Check fitsQtsLimit(const QString& name, QImageReader& reader)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // A header that names no size or format leaves the refusal to the decoder itself.
    if (!size.isValid() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
        return {};
    }
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 limit = qint64{QImageReader::allocationLimit()} * 1024 * 1024;
    if (limit > 0 && qint64{size.width()} * size.height() * bits / 8 > limit) {
        return fault(PictureFaultKind::PictureTooLarge, name,
                     QStringLiteral("%1 x %2 pixels of %3 bits, over the %4 MiB a picture may take")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(bits)
                         .arg(QImageReader::allocationLimit()));
    }
    return {};
}

// Where Qt's reader gave the picture with colors other than those stored: multiplied by alpha
// where some pixels are half transparent (a TIFF of unassociated alpha, an icon), or with an
// alpha in a picture said to have none (a grey TIFF with alpha).
std::optional<QString> inexactDecode(const QImage& image, const QByteArray& format)
{
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    // Only Qt's TIFF reader is known to leave an alpha in a picture without one; the others
    // are spared a pass over every pixel.
    if (!premultiplied && !(format == "tiff" && image.format() == QImage::Format_RGB32)) {
        return std::nullopt;
    }
    const QImage argb = premultiplied ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (premultiplied && alpha > 0 && alpha < 255) {
                return QStringLiteral("a picture (%1) whose half-transparent colors Qt's reader gives multiplied by their alpha")
                    .arg(QString::fromLatin1(format.toUpper()));
            }
            if (!premultiplied && alpha != 255) {
                return QStringLiteral("a picture (%1) whose alpha Qt's reader gives in a picture said to have none")
                    .arg(QString::fromLatin1(format.toUpper()));
            }
        }
    }
    return std::nullopt;
}

StoredLoad readAs(const QString& name, QByteArray bytes, const QByteArray& format, QSize corner)
{
    if ((format == "jpeg" || format == "jpg") && jpegScanCount(bytes, MostJpegScans + 1) > MostJpegScans) {
        return fault(PictureFaultKind::Damaged, name, QStringLiteral("more than %1 JPEG scans").arg(MostJpegScans));
    }
    if (format == "tga" && isHighColorTga(bytes)) {
        return fault(PictureFaultKind::NotExact, name, QStringLiteral("a TGA of 15 or 16 bits a color"));
    }
    const bool whole = corner.width() == Unbounded && corner.height() == Unbounded;
    // Qt's reader would load every image plugin first, to ask each whether it reads PNG.
    if (format == "png" && whole) {
        if (std::optional<QImage> plain = readPlainPng(bytes)) {
            return StoredPicture{*std::move(plain), format};
        }
    }
    StoppingBuffer buffer(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    if (const QSize size = reader.size(); qint64{size.width()} * size.height() > maxPicturePixels()) {
        return fault(PictureFaultKind::PictureTooLarge, name,
                     QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height()));
    }
    if (whole) {
        TINTORA_TRY(fitsQtsLimit(name, reader));
    }
    // libpng, given a PNG cut short, would print its own line beside ours and say it otherwise
    // than the window's reader: the same walk of its chunks tells it first, in the same words.
    if (format == "png" && whole) {
        if (const auto chunks = pngChunks(bytes); !chunks) {
            return fault(PictureFaultKind::Damaged, name, chunks.fault());
        }
        if (const auto keyed = readKeyedDeepPng(bytes)) {
            return *keyed ? StoredLoad(StoredPicture{**keyed, format}) : StoredLoad(pictureFault(keyed->fault(), name));
        }
    }
    // Qt's PNG reader cannot clip: it would decode the whole picture for its corner.
    if (format == "png" && !whole) {
        const Result<QImage, PngFault> tile = readPngTopLeft(bytes, corner);
        return tile ? StoredLoad(StoredPicture{*tile, format}) : StoredLoad(pictureFault(tile.fault(), name));
    }
    const QImage image = readTopLeft(reader, corner);
    // A decoder cut off from its bytes because the read was given up ends with what it had.
    if (readGivenUp()) {
        return tooSlowFault(name);
    }
    if (image.isNull()) {
        return fault(PictureFaultKind::Damaged, name, reader.errorString());
    }
    if (const std::optional<QString> why = inexactDecode(image, format)) {
        return fault(PictureFaultKind::NotExact, name, *why);
    }
    return StoredPicture{image, format};
}

// The content decides; where it names no format that reads, the suffix is tried too. A TGA
// has no signature, and Qt takes one in memory for an icon.
StoredLoad decodeOtherFormat(const QString& name, const QByteArray& bytes, QSize corner)
{
    const QByteArray content = contentFormat(bytes);
    std::optional<StoredLoad> byContent;
    if (isOtherFormat(content)) {
        byContent = readAs(name, bytes, content, corner);
        if (byContent->ok() || byContent->fault().kind != PictureFaultKind::Damaged) {
            return *byContent;
        }
    }
    const QByteArray suffix = suffixFormat(name);
    if (isOtherFormat(suffix) && suffix != content) {
        if (StoredLoad bySuffix = readAs(name, bytes, suffix, corner); bySuffix || bySuffix.fault().kind == PictureFaultKind::NotExact) {
            return bySuffix;
        }
    }
    return byContent ? *byContent : StoredLoad(fault(PictureFaultKind::NotPicture, name));
}

// A PNG or JPEG picture that a BMP file wraps loads as that BMP file: its colors, alpha dropped
// and never blended.
StoredLoad decodeWrapped(const QString& name, const BmpWrapped& wrapped, QSize corner)
{
    const StoredLoad read = readAs(name, wrapped.bytes.toByteArray(), wrapped.format, corner);
    if (!read) {
        if (read.fault().kind != PictureFaultKind::Damaged) {
            return read;
        }
        return fault(PictureFaultKind::Damaged, name,
                     QStringLiteral("the embedded %1 picture cannot be read").arg(wrapped.format == "png" ? "PNG" : "JPEG"));
    }
    const QImage opaque = read->picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
    return StoredPicture{opaque, QByteArrayLiteral("bmp")};
}

StoredLoad decodePicture(const QString& name, const QByteArray& bytes, QSize corner)
{
    if (!looksLikeBmp(bytes)) {
        return decodeOtherFormat(name, bytes, corner);
    }
    if (const std::optional<BmpWrapped> wrapped = bmpWrappedPicture(bytes)) {
        return decodeWrapped(name, *wrapped, corner);
    }
    const BmpDecode decoded = decodeBmpTopLeft(bytes, corner);
    if (!decoded) {
        return bmpFault(name, decoded.fault());
    }
    return StoredPicture{decoded.value(), QByteArrayLiteral("bmp")};
}

}  // namespace

PictureLoad loadPictureFile(const QString& name, PictureExtent extent)
{
    const StoredLoad stored = readStoredPicture(name, extent);
    if (!stored) {
        return stored.fault();
    }
    return opaqueRgb32(stored->picture);
}

StoredLoad readStoredPicture(const QString& name, PictureExtent extent)
{
    return readStoredCorner(name, cornerOf(extent));
}

PictureLoad loadPictureCorner(const QString& name, QSize corner)
{
    const StoredLoad stored = readStoredCorner(name, corner);
    if (!stored) {
        return stored.fault();
    }
    return opaqueRgb32(stored->picture);
}

// The checks every load makes, then the bytes `corner` needs.
Result<FileBytes, PictureFault> checkedBytes(const QString& name, const NameStatus& status, QSize corner, qint64 maxBytes)
{
    if (name.isEmpty()) {
        return fault(PictureFaultKind::NoName, name);
    }
    TINTORA_TRY(checkLoadable(name, status, maxBytes));
    OpenFile file;
    TINTORA_TRY(openForReading(name, file));
    return readBytes(name, file, corner, maxBytes);
}

Result<FileBytes, PictureFault> readPictureBytes(const QString& name, qint64 maxBytes)
{
    return checkedBytes(name, fileStatus(name, name), cornerOf(PictureExtent::Whole), maxBytes);
}

Result<FileBytes, PictureFault> readPictureBytes(const QString& name, const NameStatus& status, qint64 maxBytes)
{
    return checkedBytes(name, status, cornerOf(PictureExtent::Whole), maxBytes);
}

StoredLoad decodeWholePicture(const QString& name, const QByteArray& bytes)
{
    return decodePicture(name, bytes, cornerOf(PictureExtent::Whole));
}

StoredLoad readStoredCorner(const QString& name, QSize corner)
{
    const auto bytes = checkedBytes(name, fileStatus(name, name), corner, MaxPictureFileBytes);
    if (!bytes) {
        return bytes.fault();
    }
    return decodePicture(name, bytes->array(), corner);
}

PictureSave savePictureFile(const QImage& picture, const QString& name)
{
    if (name.isEmpty()) {
        return fault(PictureFaultKind::NoName, name);
    }
    return writeFileAtomically(name, encodeBmp24(picture));
}

}  // namespace tintora
