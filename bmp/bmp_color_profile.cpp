/*
 * Tells whether a file with the 124-byte header embeds an ICC profile for a color space other than
 * sRGB.
 */
#include "bmp/bmp_color_profile.h"

#include <QColorSpace>

namespace tintora::bmp {

namespace {

constexpr std::int64_t infoHeaderStart = 14;
constexpr std::uint32_t embeddedProfileTag = 0x4d424544;  // "MBED"

}  // namespace

bool hasForeignColorProfile(QByteArrayView bytes, const BmpHeader& header)
{
    if (header.headerSize < 124 || readU32(bytes, infoHeaderStart + 56) != embeddedProfileTag) {
        return false;
    }
    // The stored offset counts from the info header, not from the file's start.
    const std::int64_t offset = infoHeaderStart + readU32(bytes, infoHeaderStart + 112);
    const std::int64_t size = readU32(bytes, infoHeaderStart + 116);
    // A profile that is empty or runs past the end counts as none.
    if (size == 0 || offset + size > bytes.size()) {
        return false;
    }
    const QColorSpace space =
        QColorSpace::fromIccProfile(bytes.sliced(offset, size).toByteArray());
    return space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

}  // namespace tintora::bmp
