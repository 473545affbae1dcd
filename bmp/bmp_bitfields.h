#pragma once
// Channels of 16- and 32-bit pixels given by masks of any width.

#include "bmp/bmp_header.h"

#include <QRgb>

#include <cstdint>

namespace tintora::bmp {

// One channel's mask; scales its value to 0-255 by rounding v x 255 / max.
class ChannelScale {
public:
    explicit ChannelScale(std::uint32_t mask);
    int scale(std::uint32_t pixel) const;

private:
    std::uint32_t m_mask = 0;
    int m_shift = 0;
    std::uint64_t m_max = 0;
};

// The three color channels of a pixel; alpha is ignored.
class BitFields {
public:
    explicit BitFields(const ChannelMasks& masks);
    QRgb toRgb(std::uint32_t pixel) const;

private:
    ChannelScale m_red;
    ChannelScale m_green;
    ChannelScale m_blue;
};

}  // namespace tintora::bmp
