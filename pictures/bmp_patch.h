#pragma once
// A BMP recolored in the bytes that hold a changed color: palette entries, or the pixels that
// change, with every header, resolution and padding byte kept.

#include "pictures/file_patch.h"

#include <QByteArrayView>
#include <QImage>

namespace tintora {

// True for a BMP of 1, 4 or 8 bits a pixel, uncompressed or RLE.
bool isPaletteBmp(QByteArrayView bytes);

// The file with the rules applied to the palette entries its pixels use. Refused when a rule
// recolors black and some pixels show black with no entry behind them.
FilePatch recolorBmpPalette(QByteArrayView bytes, std::span<const ConversionRule> rules);

enum class BmpPixelsFault {
    NotDirect,        // not an uncompressed BMP of 16, 24 or 32 bits a pixel
    CannotHoldColor,  // a new color has no exact value in the file's 16-bit pixels
};

struct PatchedPixels {
    QByteArray bytes;
    std::int64_t pixelsChanged = 0;
};

// The file with each pixel the rules change written anew in the file's own pixel format, every
// other byte as it was. `picture` is the file as the BMP reader decodes it.
Result<PatchedPixels, BmpPixelsFault> recolorBmpPixels(QByteArrayView bytes, const QImage& picture,
                                                       std::span<const ConversionRule> rules, int threads = 1);

}  // namespace tintora
