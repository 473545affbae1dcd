#include "platform/picture_file.h"

#include "platform/bmp_decoder.h"
#include "platform/bmp_encoder.h"
#include "platform/qt_color.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>

namespace tintora {

namespace {

// No tile picture comes near this; it keeps a stray huge file from being read into memory.
constexpr qint64 MaxPictureFileBytes = qint64{64} * 1024 * 1024;

const QString NoNameGiven = QStringLiteral("No file name was given.");

QString shownName(const QString& name) { return QDir::toNativeSeparators(name); }

StoredPicture loadFailure(const QString& name, const QString& why)
{
    return {QImage(), QByteArray(), QStringLiteral("Cannot load \"%1\": %2").arg(shownName(name), why)};
}

QString saveFailure(const QString& name, const QString& why)
{
    return QStringLiteral("Cannot save \"%1\": %2").arg(shownName(name), why);
}

// The decoder's reason reads "damaged: ...", "unsupported ..." or "not a BMP file"; say it as a sentence.
QString bmpFailure(const QString& reason)
{
    static const QString damaged = QStringLiteral("damaged: ");
    if (reason.startsWith(damaged)) {
        return QStringLiteral("the file is damaged (%1).").arg(reason.mid(damaged.size()));
    }
    if (reason.startsWith(QStringLiteral("unsupported"))) {
        return QStringLiteral("it is a kind of BMP file that cannot be read: %1.").arg(reason);
    }
    if (reason == QStringLiteral("not a BMP file")) {
        return QStringLiteral("it is not a picture file.");
    }
    return QStringLiteral("it cannot be read (%1).").arg(reason);
}

StoredPicture decodeOtherFormat(const QString& name, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    // BMP is ours alone to read; Qt's reader would be a second, different opinion of the same file.
    if (format.isEmpty() || format == "bmp" || format == "dib") {
        return loadFailure(name, QStringLiteral("it is not a picture file."));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return loadFailure(name, QStringLiteral("the file is damaged (%1).").arg(reader.errorString()));
    }
    return {image, format, QString()};
}

}  // namespace

PictureLoad loadPictureFile(const QString& name)
{
    const StoredPicture stored = readStoredPicture(name);
    if (!stored.ok()) {
        return {QImage(), stored.error};
    }
    return {opaqueRgb32(stored.picture), QString()};
}

StoredPicture readStoredPicture(const QString& name)
{
    if (name.isEmpty()) {
        return {QImage(), QByteArray(), NoNameGiven};
    }
    const QFileInfo info(name);
    if (!info.exists()) {
        return loadFailure(name, QStringLiteral("no such file."));
    }
    if (info.isDir()) {
        return loadFailure(name, QStringLiteral("it is a folder."));
    }
    // Opening a named pipe or a device would wait on it, or read it without end.
    if (!info.isFile()) {
        return loadFailure(name, QStringLiteral("it is not a regular file."));
    }
    if (info.size() > MaxPictureFileBytes) {
        return loadFailure(name, QStringLiteral("it is too large to be a picture (over 64 MiB)."));
    }
    if (!info.isReadable()) {
        return loadFailure(name, QStringLiteral("it may not be read (permission denied)."));
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return loadFailure(name, QStringLiteral("it cannot be opened (%1).").arg(file.errorString()));
    }
    // QIODevice::read allocates all it is asked for, so ask for what the file holds; the byte
    // past it shows a file at the limit that grew meanwhile.
    const QByteArray bytes = file.read(std::min(file.size(), MaxPictureFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return loadFailure(name, QStringLiteral("it cannot be read (%1).").arg(file.errorString()));
    }
    if (bytes.size() > MaxPictureFileBytes) {
        return loadFailure(name, QStringLiteral("it is too large to be a picture (over 64 MiB)."));
    }
    if (bytes.isEmpty()) {
        return loadFailure(name, QStringLiteral("the file is empty."));
    }
    if (!looksLikeBmp(bytes)) {
        return decodeOtherFormat(name, bytes);
    }
    BmpDecodeResult decoded = decodeBmp(bytes);
    if (!decoded.reason.isEmpty() || decoded.image.isNull()) {
        return loadFailure(name, bmpFailure(decoded.reason));
    }
    return {decoded.image, QByteArrayLiteral("bmp"), QString()};
}

QString savePictureFile(const QImage& picture, const QString& name)
{
    if (name.isEmpty()) {
        return NoNameGiven;
    }
    const QFileInfo info(name);
    if (info.isDir()) {
        return saveFailure(name, QStringLiteral("it is a folder."));
    }
    if (!info.absoluteDir().exists()) {
        return saveFailure(name, QStringLiteral("the folder does not exist."));
    }
    // Replacing goes by rename, which would pass over a write-protected file unnoticed.
    if (info.exists() && !info.isWritable()) {
        return saveFailure(name, QStringLiteral("the file is write-protected (permission denied)."));
    }
    QSaveFile file(name);
    // Unbuffered, so a full disk fails the write itself; a failed flush inside commit() can go unreported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (!QFileInfo(info.absolutePath()).isWritable()) {
            return saveFailure(name, QStringLiteral("the folder may not be written (%1).").arg(file.errorString()));
        }
        return saveFailure(name, QStringLiteral("it cannot be created (%1).").arg(file.errorString()));
    }
    const QByteArray bytes = encodeBmp24(picture);
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return saveFailure(name, QStringLiteral("it could not be written (%1).").arg(why));
    }
    if (!file.commit()) {
        return saveFailure(name, QStringLiteral("it could not be written (%1).").arg(file.errorString()));
    }
    return QString();
}

}  // namespace tintora
