#include "platform/picture_surface.h"

#include <QEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

namespace tintora {

namespace {

// The sunken two-ring border of a classic panel, each ring one pixel wide. Filled rectangles in
// widget pixels cover every screen pixel of the border at any scale; lines drawn one screen
// pixel wide would leave whatever was shown there before in the rest of it.
void drawSunkenBorder(QPainter& painter, const QRect& r, const QPalette& palette)
{
    const auto ring = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        const QRect box = r.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(box.left(), box.top(), 1, box.height() - 1, topLeft);
        painter.fillRect(box.left(), box.top(), box.width() - 1, 1, topLeft);
        painter.fillRect(box.left(), box.bottom(), box.width(), 1, bottomRight);
        painter.fillRect(box.right(), box.top(), 1, box.height(), bottomRight);
    };
    ring(0, palette.dark().color(), palette.light().color());
    ring(1, palette.shadow().color(), palette.midlight().color());
}

}  // namespace

PictureSurface::PictureSurface(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_background = fromQRgb(palette().color(QPalette::Window).rgb());
    // No image yet: the first paint or use makes it at the size the surface has by then.
}

QSize PictureSurface::drawingSize() const
{
    return {std::max(0, width() - 2 * BorderWidth), std::max(0, height() - 2 * BorderWidth)};
}

ColorValue PictureSurface::readPixel(int x, int y) const
{
    const_cast<PictureSurface*>(this)->syncImageSize();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(m_width)
        || static_cast<unsigned>(y) >= static_cast<unsigned>(m_height)) {
        return m_background;
    }
    return fromQRgb(reinterpret_cast<const QRgb*>(m_bits + y * m_stride)[x]);
}

void PictureSurface::clearSurface()
{
    syncImageSize();
    std::fill(m_isSet.begin(), m_isSet.end(), std::uint8_t{0});
    recompose();
}

void PictureSurface::setBackground(ColorValue color)
{
    m_background = color;
    m_backgroundSet = true;
    clearSurface();
}

void PictureSurface::setPicture(const QImage& picture)
{
    syncImageSize();
    // A large picture is not held past what the drawing area shows of it.
    const QRect shown = picture.rect() & QRect(0, 0, m_width, m_height);
    m_picture = opaqueRgb32(shown == picture.rect() ? picture : picture.copy(shown));
    recompose();
}

void PictureSurface::removePicture()
{
    syncImageSize();
    m_picture = QImage();
    recompose();
}

QImage PictureSurface::surfaceImage() const
{
    const_cast<PictureSurface*>(this)->syncImageSize();
    // A deep copy: setPixel writes through a raw pointer, which would reach a shared copy too.
    return m_image.copy();
}

void PictureSurface::paintEvent(QPaintEvent* event)
{
    syncImageSize();
    QPainter painter(this);
    const QRect area(BorderWidth, BorderWidth, m_width, m_height);
    if (!area.contains(event->rect())) {
        drawSunkenBorder(painter, rect(), palette());
    }
    const QRect target = event->rect() & area;
    if (!target.isEmpty()) {
        painter.drawImage(target, m_image, target.translated(-BorderWidth, -BorderWidth));
    }
}

void PictureSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The image follows at the next paint or use, so a surface that is never seen (e.g. one
    // under the help panel) holds no image of its full size.
    update();
}

void PictureSurface::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_backgroundSet) {
        m_background = fromQRgb(palette().color(QPalette::Window).rgb());
        syncImageSize();
        recompose();
    }
}

void PictureSurface::recreateImage()
{
    const QSize area = drawingSize();
    QImage image(area, QImage::Format_RGB32);
    std::vector<std::uint8_t> isSet(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()), 0);
    // Set pixels inside the new area survive the resize.
    const int keepWidth = std::min(m_width, area.width());
    const int keepHeight = std::min(m_height, area.height());
    for (int y = 0; y < keepHeight; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < keepWidth; ++x) {
            if (m_isSet[static_cast<std::size_t>(y * m_width + x)] != 0) {
                to[x] = from[x];
                isSet[static_cast<std::size_t>(y * area.width() + x)] = 1;
            }
        }
    }
    m_image = std::move(image);  // unshared, so that bits() below does not copy it
    m_isSet = std::move(isSet);
    m_width = area.width();
    m_height = area.height();
    m_bits = m_image.isNull() ? nullptr : m_image.bits();
    m_stride = m_image.bytesPerLine();
    recomposeImage();
}

void PictureSurface::recompose()
{
    recomposeImage();
    update();
}

void PictureSurface::recomposeImage()
{
    const QRgb background = toQRgb(m_background);
    const int pictureWidth = std::min(m_width, m_picture.width());
    const int pictureHeight = std::min(m_height, m_picture.height());
    for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        const std::uint8_t* isSet = m_isSet.data() + static_cast<std::size_t>(y * m_width);
        const QRgb* picture = y < pictureHeight ? reinterpret_cast<const QRgb*>(m_picture.constScanLine(y)) : nullptr;
        for (int x = 0; x < m_width; ++x) {
            if (isSet[x] == 0) {
                line[x] = (picture != nullptr && x < pictureWidth) ? picture[x] : background;
            }
        }
    }
    touchImage();
}

void PictureSurface::touchImage()
{
    // Writes through m_bits bypass QImage; bits() gives the image a new cache key so no painter shows a stale copy.
    m_bits = m_image.isNull() ? nullptr : m_image.bits();
}

void PictureSurface::scheduleFlush()
{
    m_flushPending = true;
    // One repaint of the changed rectangle per event-loop turn, however many pixels were set.
    QMetaObject::invokeMethod(this, &PictureSurface::flush, Qt::QueuedConnection);
}

void PictureSurface::flush()
{
    if (!m_flushPending) {
        return;
    }
    m_flushPending = false;
    touchImage();
    update(QRect(BorderWidth + m_dirtyLeft, BorderWidth + m_dirtyTop, m_dirtyRight - m_dirtyLeft + 1,
                 m_dirtyBottom - m_dirtyTop + 1));
}

}  // namespace tintora
