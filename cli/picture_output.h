#pragma once
// Where and how a recolored picture is written, changing only the bytes that hold a changed
// color: an indexed PNG, a GIF or a BMP with a palette in its palette alone, a BMP without one in
// the bytes of its changed pixels, a truecolor or grey PNG with its other chunks kept; anything
// else as a PNG under the same base name.

#include "engine/conversion.h"
#include "engine/result.h"
#include "pictures/file_patch.h"
#include "pictures/picture_fault.h"
#include "pictures/picture_file.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <span>

namespace tintora {

struct PictureOutput {
    QString fileName;   // the name in its folder
    QByteArray format;  // "bmp" or "png"
};

// The output for a picture read from `inputName` whose content was `readFormat`.
PictureOutput pictureOutputFor(const QString& inputName, const QByteArray& readFormat);

// The file recolored in its palette or color tables alone, when it is an indexed PNG, a GIF or
// a BMP with a palette whose structure holds together; nothing otherwise.
std::optional<PatchedFile> palettePatched(QByteArrayView bytes, std::span<const ConversionRule> rules);

// How a decoded picture's file was written, for the summary.
enum class OutputWay {
    InKind,              // in its own format, every byte outside the changed pixels or chunks kept
    As24BitBmp,          // a 16-bit BMP whose pixels cannot hold a new color exactly
    As24BitBmpForBlack,  // a BMP with a palette, some of whose black pixels have no entry behind them
    AsPng,               // a format that is not written back
};

struct RecoloredFile {
    Result<QByteArray, PictureFault> bytes = QByteArray();  // or why the picture cannot be encoded
    std::int64_t changedPixels = 0;
    OutputWay way = OutputWay::InKind;
    QImage expected;  // the pixels the written file must show
};

// The picture of `original` (read from it as `read`) recolored and encoded for `output`.
// Faults name the file as `target`.
RecoloredFile recolorDecoded(QByteArrayView original, StoredPicture read, const PictureOutput& output,
                             const QString& target, std::span<const ConversionRule> rules, int threads = 0);

// The file's bytes, or why Qt's writer refuses the picture to be saved as `name`. A truecolor
// PNG is compressed on the worker pool's threads.
Result<QByteArray, PictureFault> encodePicture(const QImage& picture, const QByteArray& format, const QString& name);

}  // namespace tintora
