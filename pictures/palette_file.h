#pragma once
// Reading palettes from files: a palette file of any kind, or a picture's colors.

#include "engine/palette.h"
#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QImage>
#include <QString>

namespace tintora {

// As for a recipe: far beyond any palette, and a stray huge file stays out of memory.
inline constexpr qint64 MaxPaletteFileBytes = qint64{1} << 20;

enum class PaletteFileFaultKind {
    File,      // file: why the file, or the picture it holds, cannot be read
    TooLarge,  // a palette file over MaxPaletteFileBytes
    BadText,   // palette: the line and why
};

struct PaletteFileFault {
    PaletteFileFaultKind kind = PaletteFileFaultKind::File;
    PictureFault file;       // its name is the file's name, whatever the kind
    PaletteFault palette{};  // BadText only
};

using PaletteLoad = Result<Palette, PaletteFileFault>;

// The colors of a palette file, told apart by its content, in entry order; a picture's palette
// where the file holds a picture. A palette file is read once, a picture with a picture's bounds.
PaletteLoad loadPaletteFile(const QString& name);

// An indexed picture's palette in index order; any other picture's distinct colors of its
// visible pixels in reading order.
Palette picturePalette(const QImage& picture);

// The picture's distinct visible colors in reading order, whatever its format.
Palette visibleColors(const QImage& picture);

// "Cannot read the palette "NAME": WHY", or a picture's load fault.
QString paletteLoadFaultText(const PaletteFileFault& fault);

}  // namespace tintora
