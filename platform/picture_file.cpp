/*
 * Reads pictures from disk and writes them as 24-bit BMP, turning each failure into a fault with a
 * kind, the file's name and sometimes a detail. Reading checks the file's metadata, loads its
 * bytes under a size limit, then picks a decoder by content: the program's own for BMP, Qt's
 * reader or the PNG corner reader for the rest. loadPictureFile is readStoredPicture plus a
 * conversion to opaque RGB32. Saving goes through a temporary file that replaces the target only
 * on commit.
 */
#include "platform/picture_file.h"

#include "bmp/bmp.h"
#include "bmp/reader_corner.h"
#include "engine/tile.h"
#include "platform/file_bytes.h"
#include "platform/png_top_left.h"
#include "platform/qt_color.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <limits>

namespace tintora {

namespace {

QSize cornerOf(PictureExtent extent)
{
    // The largest int stands for no limit, so the decoders take one corner size for both extents.
    const int side = extent == PictureExtent::TopLeftTile ? TileSize : std::numeric_limits<int>::max();
    return {side, side};
}

// No tile picture comes near this; it keeps a stray huge file from being read into memory.
constexpr qint64 MaxPictureFileBytes = qint64{64} * 1024 * 1024;

PictureFault fault(PictureFaultKind kind, const QString& name, const QString& detail = {})
{
    return {kind, name, detail};
}

PictureFault bmpFault(const QString& name, const BmpFault& decoded)
{
    switch (decoded.kind) {
    case BmpFaultKind::NotBmp: return fault(PictureFaultKind::NotPicture, name);
    case BmpFaultKind::Unsupported: return fault(PictureFaultKind::UnsupportedBmp, name, decoded.detail);
    case BmpFaultKind::Damaged: break;
    }
    return fault(PictureFaultKind::Damaged, name, decoded.detail);
}

StoredLoad decodeOtherFormat(const QString& name, QByteArray bytes, PictureExtent extent)
{
    // The buffer points at bytes instead of copying them, and the reader points at the buffer;
    // this order of declaration destroys the reader first.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    // BMP is ours alone to read; Qt's reader would be a second, different opinion of the same file.
    if (format.isEmpty() || format == "bmp" || format == "dib") {
        return fault(PictureFaultKind::NotPicture, name);
    }
    // Qt's PNG reader cannot clip: it would decode the whole picture for its corner.
    if (format == "png" && extent == PictureExtent::TopLeftTile) {
        const Result<QImage, QString> tile = readPngTopLeft(bytes, cornerOf(extent));
        return tile ? StoredLoad(StoredPicture{*tile, format}) : fault(PictureFaultKind::Damaged, name, tile.fault());
    }
    // A PNG wanted whole also comes this way, with a corner that cuts nothing off.
    const QImage image = readTopLeft(reader, cornerOf(extent));
    if (image.isNull()) {
        return fault(PictureFaultKind::Damaged, name, reader.errorString());
    }
    return StoredPicture{image, format};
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
    if (name.isEmpty()) {
        return fault(PictureFaultKind::NoName, name);
    }
    const QFileInfo info(name);
    // QFileInfo follows symbolic links, so a link whose target is gone counts as missing.
    if (!info.exists()) {
        return fault(PictureFaultKind::Missing, name);
    }
    if (info.isDir()) {
        return fault(PictureFaultKind::Folder, name);
    }
    // Opening a named pipe or a device would wait on it, or read it without end.
    if (!info.isFile()) {
        return fault(PictureFaultKind::NotRegularFile, name);
    }
    // Exactly 64 MiB (67,108,864 bytes) still passes; one byte more is refused before the file is
    // opened.
    if (info.size() > MaxPictureFileBytes) {
        return fault(PictureFaultKind::TooLarge, name);
    }
    if (!info.isReadable()) {
        return fault(PictureFaultKind::ReadDenied, name);
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return fault(PictureFaultKind::OpenFailed, name, file.errorString());
    }
    const QByteArray bytes = fileBytes(file, MaxPictureFileBytes);
    // Tested before the emptiness check below, so a read that fails without delivering a byte is
    // not reported as an empty file.
    if (file.error() != QFileDevice::NoError) {
        return fault(PictureFaultKind::ReadFailed, name, file.errorString());
    }
    // The file may have grown since its size was looked up, so the bytes actually read are
    // measured again.
    if (bytes.size() > MaxPictureFileBytes) {
        return fault(PictureFaultKind::TooLarge, name);
    }
    if (bytes.isEmpty()) {
        return fault(PictureFaultKind::Empty, name);
    }
    if (!looksLikeBmp(bytes)) {
        return decodeOtherFormat(name, bytes, extent);
    }
    const BmpDecode decoded = decodeBmpTopLeft(bytes, cornerOf(extent));
    if (!decoded) {
        return bmpFault(name, decoded.fault());
    }
    return StoredPicture{decoded.value(), QByteArrayLiteral("bmp")};
}

PictureSave savePictureFile(const QImage& picture, const QString& name)
{
    if (name.isEmpty()) {
        return fault(PictureFaultKind::NoName, name);
    }
    const QFileInfo info(name);
    if (info.isDir()) {
        return fault(PictureFaultKind::Folder, name);
    }
    // A relative name resolves against the current directory here, so a bare file name checks that
    // directory.
    if (!info.absoluteDir().exists()) {
        return fault(PictureFaultKind::FolderMissing, name);
    }
    // Replacing goes by rename, which would pass over a write-protected file unnoticed.
    if (info.exists() && !info.isWritable()) {
        return fault(PictureFaultKind::WriteProtected, name);
    }
    QSaveFile file(name);
    // Unbuffered, so a full disk fails the write itself; a failed flush inside commit() can go unreported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Asked only once opening has failed, to tell a folder without write permission from other
        // causes.
        if (!QFileInfo(info.absolutePath()).isWritable()) {
            return fault(PictureFaultKind::FolderNotWritable, name, file.errorString());
        }
        return fault(PictureFaultKind::CreateFailed, name, file.errorString());
    }
    const QByteArray bytes = encodeBmp24(picture);
    // write() returns -1 on error and may also return a short count; both differ from the full
    // size.
    if (file.write(bytes) != bytes.size()) {
        // Copied first because cancelWriting() replaces the error text with its own message about
        // the cancelling.
        const QString why = file.errorString();
        file.cancelWriting();
        return fault(PictureFaultKind::WriteFailed, name, why);
    }
    // Until this rename succeeds the old file stands as it was; the earlier returns leave without
    // it, and QSaveFile then discards its temporary file.
    if (!file.commit()) {
        return fault(PictureFaultKind::WriteFailed, name, file.errorString());
    }
    return {};
}

}  // namespace tintora
