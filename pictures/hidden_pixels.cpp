/*
 * Packs one bit a pixel into 64-bit words, with each row starting on a new word: a row 65 pixels
 * wide takes 2.
 */
#include "pictures/hidden_pixels.h"

namespace tintora {

HiddenPixels::HiddenPixels(QSize size)
    : m_width(size.width()), m_height(size.height()), m_words((size.width() + 63) / 64),
      m_bits(static_cast<std::size_t>(m_words) * static_cast<std::size_t>(size.height()), 0)
{
}

// The caller must keep x and y inside the picture, as nothing is checked here; x = 70 sets bit 6
// of word 1.
void HiddenPixels::hide(int x, int y)
{
    m_bits[static_cast<std::size_t>(y) * m_words + static_cast<std::size_t>(x / 64)] |= std::uint64_t{1} << (x % 64);
}

bool HiddenPixels::hidden(int x, int y) const
{
    if (m_bits.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    return (m_bits[static_cast<std::size_t>(y) * m_words + static_cast<std::size_t>(x / 64)] >> (x % 64)) & 1;
}

const std::uint64_t* HiddenPixels::row(int y) const
{
    if (m_bits.empty() || y < 0 || y >= m_height) {
        return nullptr;
    }
    return m_bits.data() + static_cast<std::size_t>(y) * m_words;
}

}  // namespace tintora
