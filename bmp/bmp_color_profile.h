#pragma once
// Color profiles embedded in BMP files with the 124-byte header.

#include "bmp/bmp_header.h"

#include <QByteArrayView>

namespace tintora::bmp {

// True when the file embeds a readable profile that is not sRGB. Such a picture only shows
// its intended colors after color management, which would change the stored values.
bool hasForeignColorProfile(QByteArrayView bytes, const BmpHeader& header);

}  // namespace tintora::bmp
