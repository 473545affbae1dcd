#pragma once
// The bounds of the sheets that recolor and census read and write a band of rows at a time,
// beyond the bounds of a picture read whole.

#include "bmp/bmp.h"
#include "pictures/picture_file.h"

#include <cstdint>

namespace tintora {

// The most pixels such a sheet may have: 32768 x 32768, the largest texture a graphics card
// takes. Each color's count still fits a census row, and a small file that claims more (a
// compressed picture decompresses a thousandfold) is refused before a row is decoded.
inline constexpr std::int64_t MaxSheetPixels = std::int64_t{1} << 30;

// Whether a picture of `pixels` in a file of `fileBytes` is beyond what is read whole (the
// window's bounds), so that it can only be read a band at a time.
inline bool beyondWholeRead(std::int64_t pixels, std::int64_t fileBytes)
{
    return pixels > maxPicturePixels() || fileBytes > MaxPictureFileBytes;
}

}  // namespace tintora
