#pragma once
// Recoloring and counting the pixels of a whole picture as the engine sees them: R, G and B.

#include "engine/conversion.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace tintora {

// The picture in a format that recoloring keeps exact: a palette stays a palette
// (Format_Indexed8), alpha stays alpha (Format_ARGB32), 16 bits a channel stay 16 bits
// (Format_RGBA64 or Format_RGBX64), anything else becomes Format_RGB32.
QImage recolorablePicture(QImage picture);

// Recolors a recolorablePicture in place, comparing R, G and B only and keeping each pixel's
// alpha; an indexed picture has its palette recolored. A pixel or entry with alpha 0 shows no
// color and keeps its stored bytes. A big picture is shared among the worker
// pool's threads, up to `threads` of them (0: as many as forEachRowBand takes). Returns how many
// visible pixels changed color.
std::int64_t recolorPicture(QImage& picture, std::span<const ConversionRule> rules, int threads = 0);

// Every pixel's color of a recolorablePicture, row after row.
std::vector<ColorValue> pictureColors(const QImage& picture);

// The colors of a recolorablePicture's pixels with alpha above 0, row after row, and how many
// pixels have alpha 0.
struct PictureColors {
    std::vector<ColorValue> visible;
    std::int64_t transparent = 0;
};
PictureColors visiblePictureColors(const QImage& picture);

}  // namespace tintora
