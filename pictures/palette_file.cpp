#include "pictures/palette_file.h"

#include "bmp/bmp.h"
#include "pictures/file_bytes.h"
#include "pictures/file_status.h"
#include "pictures/gif_color_tables.h"
#include "pictures/picture_file.h"
#include "pictures/png_chunks.h"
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

Palette paletteOfEntries(QByteArrayView entries)
{
    Palette colors;
    for (qsizetype at = 0; at + 3 <= entries.size(); at += 3) {
        colors.push_back(makeColor(static_cast<uchar>(entries[at]), static_cast<uchar>(entries[at + 1]),
                                   static_cast<uchar>(entries[at + 2])));
    }
    return colors;
}

// An indexed PNG's PLTE, exactly as long as it is: Qt pads a short one to its bit depth.
std::optional<Palette> pngFilePalette(QByteArrayView bytes)
{
    const auto chunks = pngChunks(bytes);
    if (!chunks || pngHeaderOf(bytes, *chunks).colorType != 3) {
        return std::nullopt;
    }
    const PngChunk* plte = findPngChunk(*chunks, "PLTE");
    return plte ? std::optional(paletteOfEntries(bytes.sliced(plte->dataOffset(), plte->length))) : std::nullopt;
}

// A GIF's global table, or its first frame's where it has none: Qt gives a GIF as colors.
std::optional<Palette> gifFilePalette(QByteArrayView bytes)
{
    const auto tables = gifColorTables(bytes);
    if (!tables || tables->empty()) {
        return std::nullopt;
    }
    const GifColorTable& first = tables->front();
    return paletteOfEntries(bytes.sliced(first.offset, 3 * qsizetype{first.entries}));
}

// Our reader gives a BMP as its colors, Qt gives a GIF as colors and pads a short PNG palette:
// the palette, in index order, is taken from the file itself. Nothing where it has none.
std::optional<Palette> filePalette(QFile& file, const QByteArray& format)
{
    const Result<FileBytes, FileBytesFault> read = readFileBytes(file.handle(), MaxPictureFileBytes);
    if (!read || read->view().size() > MaxPictureFileBytes) {
        return std::nullopt;
    }
    const QByteArrayView bytes = read->view();
    if (format == "png") {
        return pngFilePalette(bytes);
    }
    if (format == "gif") {
        return gifFilePalette(bytes);
    }
    const std::optional<BmpLayout> layout = format == "bmp" ? bmpLayoutOf(bytes) : std::nullopt;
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
    if (std::optional<Palette> palette = filePalette(file, stored->format)) {
        return std::move(*palette);
    }
    // Qt gives a grey PNG of few bits a table of every level its depth has: it has no palette.
    return stored->format == "png" ? visibleColors(stored->picture) : picturePalette(stored->picture);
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
    if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono ||
        picture.format() == QImage::Format_MonoLSB) {
        Palette colors;
        for (const QRgb entry : picture.colorTable()) {
            colors.push_back(fromQRgb(entry));
        }
        return colors;
    }
    return visibleColors(picture);
}

Palette visibleColors(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<ColorValue> visible;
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
