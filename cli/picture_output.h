#pragma once
// Where and how a recolored picture is written: a BMP as a 24-bit BMP, a PNG as a PNG,
// anything else as a PNG under the same base name.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tintora {

struct PictureOutput {
    QString fileName;   // the name in its folder
    QByteArray format;  // "bmp" or "png"
};

// The output for a picture read from `inputName` whose content was `readFormat`.
PictureOutput pictureOutputFor(const QString& inputName, const QByteArray& readFormat);

// The file's bytes, or nothing when Qt's writer refuses the picture. A truecolor PNG is
// compressed on the worker pool's threads.
std::optional<QByteArray> encodePicture(const QImage& picture, const QByteArray& format);

}  // namespace tintora
