/*
 * Turns a picture into the bytes of its recolored file, patching the original's bytes where that
 * works and encoding the picture anew where it does not. palettePatched needs only the file's
 * bytes; recolorDecoded takes the decoded pixels, recolors them and chooses between a BMP patch, a
 * PNG rewrite and encodePicture. The recolored pixels go into the result beside the bytes, as what
 * those bytes must show.
 */
#include "cli/picture_output.h"

#include "bmp/bmp.h"
#include "cli/picture_colors.h"
#include "pictures/bmp_patch.h"
#include "pictures/gif_color_tables.h"
#include "pictures/png_encoder.h"
#include "pictures/png_palette_patch.h"
#include "pictures/png_truecolor_patch.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace tintora {
namespace {

// A BMP without a palette keeps its headers, resolution and padding: only the bytes of the
// pixels that change are written, unless its 16 bits cannot hold a new color.
RecoloredFile recolorBmp(QByteArrayView original, QImage picture, std::span<const ConversionRule> rules, int threads)
{
    RecoloredFile file;
    // The patch has to be made while `picture` still holds its old colors, since the next line
    // recolors it in place.
    const auto patched = recolorBmpPixels(original, picture, rules, threads);
    file.changedPixels = recolorPicture(picture, rules, threads);
    file.expected = picture;
    if (patched) {
        file.bytes = patched->bytes;
        return file;
    }
    if (patched.fault() == BmpPixelsFault::CannotHoldColor) {
        file.way = OutputWay::As24BitBmp;
    } else if (isPaletteBmp(original)) {
        file.way = OutputWay::As24BitBmpForBlack;  // its palette alone could not recolor it
    }
    file.bytes = encodeBmp24(picture);
    return file;
}

}  // namespace

PictureOutput pictureOutputFor(const QString& inputName, const QByteArray& readFormat)
{
    const QFileInfo info(inputName);
    // The content decides, not the name: a PNG called "tile.gif" keeps that name and is written as
    // PNG. A GIF called "a.b.gif" becomes "a.b.png", as only the last suffix is replaced.
    if (readFormat == "bmp" || readFormat == "png") {
        return {info.fileName(), readFormat};
    }
    return {info.completeBaseName() + QStringLiteral(".png"), QByteArrayLiteral("png")};
}

std::optional<PatchedFile> palettePatched(QByteArrayView bytes, std::span<const ConversionRule> rules)
{
    // A file of none of the three kinds gets an empty fault, so it ends as nothing, just like a
    // patch that was refused; the reason for a refusal is dropped here.
    const FilePatch patched = isIndexedPng(bytes) ? recolorIndexedPng(bytes, rules)
                              : looksLikeGif(bytes) ? recolorGif(bytes, rules)
                              : isPaletteBmp(bytes) ? recolorBmpPalette(bytes, rules)
                                                    : FilePatch(QString());
    return patched ? std::optional<PatchedFile>(patched.value()) : std::nullopt;
}

RecoloredFile recolorDecoded(QByteArrayView original, StoredPicture read, const PictureOutput& output,
                             const QString& target, std::span<const ConversionRule> rules, int threads)
{
    QImage picture = recolorablePicture(std::move(read.picture));
    if (output.format == "bmp") {
        return recolorBmp(original, std::move(picture), rules, threads);
    }
    RecoloredFile file;
    file.changedPixels = recolorPicture(picture, rules, threads);
    file.expected = picture;
    // Both the format read and the original's own header must fit before the pixels are rewritten
    // among its other chunks. When the rewrite gives nothing, the picture is encoded from scratch
    // below.
    if (read.format == "png" && isTruecolorOrGreyPng(original)) {
        if (const auto rewritten = rewritePngPixels(original, picture)) {
            file.bytes = *rewritten;
            return file;
        }
    }
    if (read.format != output.format) {
        file.way = OutputWay::AsPng;
    }
    file.bytes = encodePicture(picture, output.format, target);
    return file;
}

Result<QByteArray, PictureFault> encodePicture(const QImage& picture, const QByteArray& format, const QString& name)
{
    if (format == "bmp") {
        return encodeBmp24(picture);
    }
    // When encodePng gives nothing, control falls through to Qt's writer, whose error string then
    // explains a failure.
    if (format == "png") {
        if (std::optional<QByteArray> png = encodePng(picture)) {
            return *std::move(png);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        return PictureFault{PictureFaultKind::EncodeFailed, name, writer.errorString()};
    }
    return bytes;
}

}  // namespace tintora
