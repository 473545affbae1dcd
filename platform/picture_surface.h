#pragma once
// A sunken-bordered drawing surface with a retained image that keeps every color exactly.

#include "engine/color.h"
#include "pictures/qt_color.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tintora {

class PictureSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int BorderWidth = 2;

    explicit PictureSurface(QWidget* parent = nullptr);

    // The outer size less the border on every side.
    QSize drawingSize() const;
    // The color last set at (x, y), else the picture's pixel, else the background.
    ColorValue readPixel(int x, int y) const;
    // Sets one pixel; points outside the drawing area are ignored.
    void setPixel(int x, int y, ColorValue color);
    // Erases every set pixel, leaving the picture over the background.
    void clearSurface();
    // Makes color the background and erases the set pixels.
    void setBackground(ColorValue color);
    // Shows picture at (0, 0), cut at the drawing area's edge; only the part shown is kept, so
    // a later resize shows no more of it.
    void setPicture(const QImage& picture);
    // Shows no picture.
    void removePicture();
    // A copy of the retained image: drawing-area size, Format_RGB32.
    QImage surfaceImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The image follows the widget's size lazily: every operation checks it, painting included.
    void syncImageSize()
    {
        if (m_width != std::max(0, width() - 2 * BorderWidth) || m_height != std::max(0, height() - 2 * BorderWidth)) {
            recreateImage();
        }
    }
    void recreateImage();
    // Redraws the unset pixels from the picture or the background; recompose also repaints.
    void recompose();
    void recomposeImage();
    void touchImage();
    void markDirty(int x, int y);
    void scheduleFlush();
    void flush();

    QImage m_image;                     // the drawing area as shown; never shared
    std::vector<std::uint8_t> m_isSet;  // 1 where a pixel was set, row by row
    QImage m_picture;                   // Format_RGB32, alpha dropped; null when none
    ColorValue m_background = 0;
    bool m_backgroundSet = false;       // until set, the background follows the palette's face color
    uchar* m_bits = nullptr;            // m_image's pixels
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    // The pixels set since the last flush, inclusive; meaningful while m_flushPending.
    int m_dirtyLeft = 0;
    int m_dirtyTop = 0;
    int m_dirtyRight = 0;
    int m_dirtyBottom = 0;
    bool m_flushPending = false;
};

inline void PictureSurface::setPixel(int x, int y, ColorValue color)
{
    syncImageSize();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(m_width)
        || static_cast<unsigned>(y) >= static_cast<unsigned>(m_height)) {
        return;
    }
    reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = toQRgb(color);
    m_isSet[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = 1;
    markDirty(x, y);
}

inline void PictureSurface::markDirty(int x, int y)
{
    if (m_flushPending) {
        m_dirtyLeft = std::min(m_dirtyLeft, x);
        m_dirtyRight = std::max(m_dirtyRight, x);
        m_dirtyTop = std::min(m_dirtyTop, y);
        m_dirtyBottom = std::max(m_dirtyBottom, y);
        return;
    }
    m_dirtyLeft = m_dirtyRight = x;
    m_dirtyTop = m_dirtyBottom = y;
    scheduleFlush();
}

}  // namespace tintora
