#pragma once
// Reading picture files and writing BMP files.

#include <QImage>
#include <QString>

namespace tintora {

struct PictureLoad {
    QImage picture;  // Format_RGB32; null when error is set
    QString error;   // names the file and says why, e.g. "Cannot open \"a.bmp\": no such file."
    bool ok() const { return error.isEmpty(); }
};

// Reads a picture; a relative name resolves against the current directory. Never shows a message.
PictureLoad loadPictureFile(const QString& name);

// A picture as its file holds it, for writing it back in kind.
struct StoredPicture {
    QImage picture;     // a BMP as Format_RGB32; other formats as Qt's reader gives them, alpha and palette kept
    QByteArray format;  // the format read from the content, lower case: "bmp", "png", "gif", ...
    QString error;      // as PictureLoad's
    bool ok() const { return error.isEmpty(); }
};

// Reads a picture with the same checks and bounds as loadPictureFile, keeping its pixel format.
StoredPicture readStoredPicture(const QString& name);

// Writes a 24-bit uncompressed BMP atomically. Returns the empty text on success, else an error
// that names the file and says why; on failure an existing file is left untouched.
QString savePictureFile(const QImage& picture, const QString& name);

}  // namespace tintora
