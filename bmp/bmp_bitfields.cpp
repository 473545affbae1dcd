/*
 * Turns a masked pixel into 8-bit RGB, with one scale per channel.
 */
#include "bmp/bmp_bitfields.h"

#include <bit>

namespace tintora::bmp {

ChannelScale::ChannelScale(std::uint32_t mask)
    : m_mask(mask)
    , m_shift(mask == 0 ? 0 : std::countr_zero(mask))
    , m_max(mask >> m_shift)
{
}

int ChannelScale::scale(std::uint32_t pixel) const
{
    // A zero mask leaves m_max at 0, which must not reach the division.
    if (m_max == 0) {
        return 0;
    }
    // A mask with gaps still gives a value no larger than m_max.
    const std::uint64_t value = (pixel & m_mask) >> m_shift;
    // Adding half of m_max rounds to nearest: mask 0x7c00 has m_max 31, so 16 gives (4080 + 15) /
    // 31 = 132.
    return static_cast<int>((value * 255 + m_max / 2) / m_max);
}

BitFields::BitFields(const ChannelMasks& masks)
    : m_red(masks[0])
    , m_green(masks[1])
    , m_blue(masks[2])
{
}

QRgb BitFields::toRgb(std::uint32_t pixel) const
{
    return qRgb(m_red.scale(pixel), m_green.scale(pixel), m_blue.scale(pixel));
}

}  // namespace tintora::bmp
