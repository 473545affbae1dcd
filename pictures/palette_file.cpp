/*
 * Loads a palette by file name, from a picture or from palette text. loadPaletteFile checks what
 * the name leads to before opening it, then holdsPicture decides by the file's first bytes which
 * way to go. A picture gives its BMP palette, its color table or the colors of its visible pixels;
 * anything else is read as text within a size limit and parsed. A failure on either way becomes a
 * PaletteFileFault, which paletteLoadFaultText words for the user.
 */
#include "pictures/palette_file.h"

#include "bmp/bmp.h"
#include "pictures/file_bytes.h"
#include "pictures/file_status.h"
#include "pictures/picture_file.h"
#include "pictures/qt_color.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <optional>
#include <string_view>

namespace tintora {
namespace {

using enum PaletteFileFaultKind;

PaletteFileFault fileFault(PictureFaultKind kind, const QString& name, const QString& detail = {})
{
    return {File, {kind, name, detail}};
}

// The signatures of the palette files that have one; a picture reader might claim any of them.
bool hasPaletteSignature(const QByteArray& head)
{
    const std::string_view bytes(head.constData(), static_cast<std::size_t>(head.size()));
    return paletteKindOf(bytes) == PaletteKind::Gimp || paletteKindOf(bytes) == PaletteKind::Jasc ||
           paletteKindOf(bytes) == PaletteKind::Riff;
}

bool holdsPicture(QFile& file)
{
    constexpr qint64 SignatureBytes = 64;
    // peek leaves the read position alone, so QImageReader below still starts at the first byte.
    const QByteArray head = file.peek(SignatureBytes);
    if (hasPaletteSignature(head)) {
        return false;
    }
    return looksLikeBmp(head) || !QImageReader::imageFormat(&file).isEmpty();
}

// Our reader gives a BMP as its colors; the palette, in index order, is in the file itself.
std::optional<Palette> bmpFilePalette(QFile& file)
{
    // The read goes through pread on the handle, so it does not matter where the QFile stands
    // after the peek.
    const Result<FileBytes, FileBytesFault> read = readFileBytes(file.handle(), MaxPictureFileBytes);
    if (!read) {
        return std::nullopt;
    }
    const QByteArrayView bytes = read->view();
    // The read may return one byte more than the limit, the sign of a file that grew; such bytes
    // are not parsed. Nothing returned here is no fault: the caller falls back to the colors of
    // the decoded picture.
    const std::optional<BmpLayout> layout = bytes.size() <= MaxPictureFileBytes ? bmpLayoutOf(bytes) : std::nullopt;
    if (!layout || layout->kind != BmpPixelKind::Palette) {
        return std::nullopt;
    }
    return bmpPaletteColors(bytes, *layout);
}

// The picture is decoded with every check a picture gets, whatever its palette.
PaletteLoad pictureFilePalette(const QString& name, QFile& file)
{
    const StoredLoad stored = readStoredPicture(name);
    if (!stored) {
        return PaletteFileFault{File, stored.fault()};
    }
    if (stored->format == "bmp") {
        if (std::optional<Palette> palette = bmpFilePalette(file)) {
            return std::move(*palette);
        }
    }
    return picturePalette(stored->picture);
}

PaletteLoad readPaletteText(const QString& name, QFile& file)
{
    const Result<FileBytes, FileBytesFault> bytes = readFileBytes(file.handle(), MaxPaletteFileBytes);
    if (!bytes) {
        return fileFault(PictureFaultKind::ReadFailed, name, bytes.fault().detail);
    }
    const QByteArrayView text = bytes->view();
    // loadPaletteFile compared the size before the file was opened, and it may have grown since.
    // One byte past the limit is enough to show it.
    if (text.size() > MaxPaletteFileBytes) {
        return PaletteFileFault{TooLarge, {PictureFaultKind::TooLarge, name, {}}};
    }
    PaletteRead read = readPalette(std::string_view(text.data(), static_cast<std::size_t>(text.size())));
    if (!read) {
        return PaletteFileFault{BadText, {PictureFaultKind::Damaged, name, {}}, read.fault()};
    }
    return std::move(read).value();
}

}  // namespace

PaletteLoad loadPaletteFile(const QString& name)
{
    if (name.isEmpty()) {
        return fileFault(PictureFaultKind::NoName, name);
    }
    // Two questions in one answer: a fault means the system could not tell, an empty optional that
    // no file has this name.
    const auto status = fileStatus(name, name);
    if (!status) {
        return PaletteFileFault{File, status.fault()};
    }
    if (!status.value()) {
        return fileFault(PictureFaultKind::Missing, name);
    }
    // A pipe or a device could keep the command waiting for a writer that never comes.
    if (status.value()->kind == FileKind::Directory) {
        return fileFault(PictureFaultKind::Folder, name);
    }
    if (status.value()->kind != FileKind::Regular) {
        return PaletteFileFault{File, notRegularFile(status.value()->kind, name)};
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return fileFault(PictureFaultKind::OpenFailed, name, file.errorString());
    }
    if (holdsPicture(file)) {
        return pictureFilePalette(name, file);
    }
    // The limit is for palette text alone, so it comes after the picture branch; a picture may be
    // larger.
    if (status.value()->size > MaxPaletteFileBytes) {
        return PaletteFileFault{TooLarge, {PictureFaultKind::TooLarge, name, {}}};
    }
    return readPaletteText(name, file);
}

Palette picturePalette(const QImage& picture)
{
    // A picture with a color table gives it whole and in index order, with repeated entries and
    // those no pixel uses.
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono ||
        picture.format() == QImage::Format_MonoLSB) {
        Palette colors;
        for (const QRgb entry : picture.colorTable()) {
            colors.push_back(fromQRgb(entry));
        }
        return colors;
    }
    // One format for the loop below: 32 bits a pixel, not multiplied by alpha, so each line can be
    // read as QRgb.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<ColorValue> visible;
    // Both sides are widened before the product: 50'000 x 50'000 is 2'500'000'000, too much for an
    // int.
    visible.reserve(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Transparent pixels are not colors.
            if (qAlpha(line[x]) > 0) {
                visible.push_back(fromQRgb(line[x]));
            }
        }
    }
    // A picture with no visible pixel passes an empty list here.
    return distinctColors(visible);
}

QString paletteLoadFaultText(const PaletteFileFault& fault)
{
    const QString shown = QDir::toNativeSeparators(fault.file.name);
    switch (fault.kind) {
    // A fault of the file itself is worded by loadFaultText below, as for any picture.
    case File: break;
    case TooLarge:
        return QStringLiteral("Cannot read the palette \"%1\": it is too large to be a palette (over 1 MiB).").arg(shown);
    case BadText:
        // Both values go into one arg call, so a file name that contains %2 is not itself filled
        // in.
        return QStringLiteral("Cannot read the palette \"%1\": %2.").arg(shown, QString::fromStdString(paletteFaultText(fault.palette)));
    }
    return loadFaultText(fault.file);
}

}  // namespace tintora
