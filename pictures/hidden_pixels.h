#pragma once
// Which pixels of a picture show no color (alpha 0), a bit each. Each row has words of its own,
// so one thread may mark rows while another reads the rows marked before.

#include <QSize>

#include <cstdint>
#include <vector>

namespace tintora {

class HiddenPixels {
public:
    HiddenPixels() = default;
    explicit HiddenPixels(QSize size);

    void hide(int x, int y);
    // False for any pixel of an empty set, and outside the picture.
    bool hidden(int x, int y) const;
    // Row y's bits, pixel x at bit x % 64 of word x / 64; nullptr for an empty set.
    const std::uint64_t* row(int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_words = 0;  // a row's
    std::vector<std::uint64_t> m_bits;
};

}  // namespace tintora
