#pragma once
// Reading picture files and writing BMP files.

#include "engine/result.h"
#include "pictures/file_bytes.h"
#include "pictures/file_status.h"
#include "pictures/picture_fault.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tintora {

// Format_RGB32, or why the file gives no picture.
using PictureLoad = Result<QImage, PictureFault>;
using PictureSave = Result<void, PictureFault>;

// The largest picture file read. No tile picture comes near this; it keeps a stray huge file
// from being read into memory.
inline constexpr qint64 MaxPictureFileBytes = qint64{64} * 1024 * 1024;

// How much of a picture a load keeps.
enum class PictureExtent {
    Whole,
    TopLeftTile,  // the top-left 32x32 pixels, or all where it is smaller; the rest is checked
                  // as far as it takes to refuse a damaged file but never decoded or kept
};

// Reads a picture; a relative name resolves against the current directory. Never shows a message.
PictureLoad loadPictureFile(const QString& name, PictureExtent extent = PictureExtent::Whole);

// A picture as its file holds it, for writing it back in kind.
struct StoredPicture {
    QImage picture;     // a BMP as Format_RGB32; other formats as Qt's reader gives them, alpha and palette kept
    QByteArray format;  // the format read from the content, lower case: "bmp", "png", "gif", ...
};
using StoredLoad = Result<StoredPicture, PictureFault>;

// Reads a picture with the same checks and bounds as loadPictureFile, keeping its pixel format.
StoredLoad readStoredPicture(const QString& name, PictureExtent extent = PictureExtent::Whole);

// The top-left `corner` of a picture, or all of it where it is smaller, with the same checks and
// bounds; only as much is decoded as the corner needs.
PictureLoad loadPictureCorner(const QString& name, QSize corner);
StoredLoad readStoredCorner(const QString& name, QSize corner);

// The whole bytes of a picture file after the checks every load makes: a name, a regular file,
// at most `maxBytes`.
Result<FileBytes, PictureFault> readPictureBytes(const QString& name, qint64 maxBytes);
// The same, given the status of the name as it was asked just before, so that it is not asked twice.
Result<FileBytes, PictureFault> readPictureBytes(const QString& name, const NameStatus& status, qint64 maxBytes);

// The whole picture those bytes hold, as readStoredPicture decodes it.
StoredLoad decodeWholePicture(const QString& name, const QByteArray& bytes);

// Writes a 24-bit uncompressed BMP atomically; on failure an existing file is left untouched.
PictureSave savePictureFile(const QImage& picture, const QString& name);

}  // namespace tintora
