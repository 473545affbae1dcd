#include "cli/picture_output.h"

#include "bmp/bmp.h"
#include "pictures/png_encoder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace tintora {

PictureOutput pictureOutputFor(const QString& inputName, const QByteArray& readFormat)
{
    const QFileInfo info(inputName);
    if (readFormat == "bmp" || readFormat == "png") {
        return {info.fileName(), readFormat};
    }
    return {info.completeBaseName() + QStringLiteral(".png"), QByteArrayLiteral("png")};
}

std::optional<QByteArray> encodePicture(const QImage& picture, const QByteArray& format)
{
    if (format == "bmp") {
        return encodeBmp24(picture);
    }
    if (format == "png") {
        if (std::optional<QByteArray> png = encodePng(picture)) {
            return png;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tintora
