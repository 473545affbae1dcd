/*
 * Draws a sheet's picture at one of a fixed list of zooms inside a scroll area, with a tile grid
 * and outlines around the loaded and hovered tiles, and reports hover, click and zoom by signals.
 * The scroll bar values are the only record of position: pictureOrigin() turns them into an offset
 * that hit testing, painting and zooming share. Painting finds the picture pixels in sight,
 * renders just those into a frame, shades the grid into it and strokes the outlines on top.
 * Setters store state and schedule a repaint. Whatever changes the zoom or the picture's size must
 * refresh the scroll ranges before setting scroll values.
 */
#include "sheet_view/sheet_canvas.h"

#include "engine/tile.h"
#include "sheet_view/sheet_render.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tintora {

namespace {

// A grid pixel keeps this much of its color, out of 255.
constexpr int GridKeep = 185;
const QColor HoveredColor(255, 200, 0);
const QColor LoadedColor(0, 160, 255);

// A zoom missing from SheetZooms maps to index 0, so setZoom turns an unlisted value into the
// first listed one.
int zoomIndex(int zoom)
{
    const auto* at = std::find(std::begin(SheetZooms), std::end(SheetZooms), zoom);
    return at == std::end(SheetZooms) ? 0 : static_cast<int>(at - std::begin(SheetZooms));
}

}  // namespace

SheetCanvas::SheetCanvas(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("sheetCanvas"));
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    viewport()->setMouseTracking(true);
    // Everything is drawn anew from the picture: no background to erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(TileSize);
    verticalScrollBar()->setSingleStep(TileSize);
}

void SheetCanvas::setSheet(std::shared_ptr<const SheetRead> sheet)
{
    // Replaced before updateScrollBars(), which takes the new ranges from this sheet's size.
    m_sheet = std::move(sheet);
    m_loaded.reset();
    m_hovered.reset();
    updateScrollBars();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // Needed even after the scroll bars are set: values that were already 0 cause no
    // scrollContentsBy() and so no repaint.
    viewport()->update();
}

QSize SheetCanvas::pictureSize() const
{
    return m_sheet ? m_sheet->size() : QSize();
}

void SheetCanvas::setZoom(int zoom, QPoint anchor)
{
    zoom = SheetZooms[zoomIndex(zoom)];
    if (zoom == m_zoom) {
        return;
    }
    // The picture point under the anchor, in fractions of a pixel, stays under it; rounded
    // down, it stays within the same pixel, where rounding to the nearest would pass half of
    // them to their neighbour.
    const QPointF picturePoint = QPointF(anchor - pictureOrigin()) / m_zoom;
    m_zoom = zoom;
    // The new ranges must be in place first, since setValue() clamps to them. Example: scroll 100,
    // anchor 50, zoom 2 to 4 gives picture point 75 and scroll 75 * 4 - 50 = 250, which the old
    // range might cut off.
    updateScrollBars();
    const QPointF scroll = picturePoint * m_zoom - QPointF(anchor);
    horizontalScrollBar()->setValue(static_cast<int>(std::floor(scroll.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::floor(scroll.y())));
    viewport()->update();
    // If neither scroll value changed, scrollContentsBy() did not run, yet another tile may now
    // lie under the resting pointer.
    followPointer();
    emit zoomChanged(m_zoom);
}

void SheetCanvas::zoomBy(int steps, QPoint anchor)
{
    const int last = static_cast<int>(std::size(SheetZooms)) - 1;
    // Stepping past either end clamps to the current zoom, which setZoom ignores without a signal.
    setZoom(SheetZooms[std::clamp(zoomIndex(m_zoom) + steps, 0, last)], anchor);
}

void SheetCanvas::setRules(std::vector<ConversionRule> rules)
{
    if (rules != m_rules) {
        m_rules = std::move(rules);
        // With the preview off the rules don't affect the drawing; they are kept until
        // setPreview(true) repaints.
        if (m_preview) {
            viewport()->update();
        }
    }
}

void SheetCanvas::setPreview(bool after)
{
    if (after != m_preview) {
        m_preview = after;
        viewport()->update();
    }
}

void SheetCanvas::setOutlineChanged(bool outline)
{
    if (outline != m_outlineChanged) {
        m_outlineChanged = outline;
        viewport()->update();
    }
}

void SheetCanvas::setLoadedTile(std::optional<TilePlace> tile)
{
    if (tile != m_loaded) {
        m_loaded = tile;
        viewport()->update();
    }
}

QPoint SheetCanvas::pictureOrigin() const
{
    return {-horizontalScrollBar()->value(), -verticalScrollBar()->value()};
}

std::optional<TilePlace> SheetCanvas::tileAt(QPoint viewportPoint) const
{
    const QPoint offset = viewportPoint - pictureOrigin();
    // Negative offsets are refused before dividing, because integer division truncates toward
    // zero: -3 / 4 is 0 and would count as the first pixel.
    if (!m_sheet || offset.x() < 0 || offset.y() < 0) {
        return std::nullopt;
    }
    const QPoint pixel(offset.x() / m_zoom, offset.y() / m_zoom);
    if (!QRect(QPoint(0, 0), pictureSize()).contains(pixel)) {
        return std::nullopt;
    }
    return TilePlace{pixel.x() / TileSize, pixel.y() / TileSize};
}

QRect SheetCanvas::sourceInSight() const
{
    if (!m_sheet) {
        return {};
    }
    const QPoint scroll = -pictureOrigin();
    const QSize sight = viewport()->size();
    // QPoint's own division rounds; a pixel partly in sight is in sight.
    const QRect wanted(QPoint(scroll.x() / m_zoom, scroll.y() / m_zoom), QSize(sight.width() / m_zoom + 2, sight.height() / m_zoom + 2));
    return wanted & QRect(QPoint(0, 0), pictureSize());
}

void SheetCanvas::renderInSight(QRect source, QImage& image) const
{
    // An empty rule list renders the sheet unconverted. Callers make sure a sheet is set by
    // checking that sourceInSight() isn't empty.
    const std::span<const ConversionRule> rules = m_preview ? std::span<const ConversionRule>(m_rules)
                                                            : std::span<const ConversionRule>();
    renderSheetPart(m_sheet->picture(),
                    {.source = source, .zoom = m_zoom, .rowsReady = m_sheet->rowsReady(), .rules = rules,
                     .outlineChanged = m_outlineChanged, .hidden = &m_sheet->hidden()},
                    image);
}

QImage SheetCanvas::shownPicture() const
{
    // The result carries no grid or outlines, and is a null image when nothing is in sight.
    const QRect source = sourceInSight();
    QImage image;
    if (!source.isEmpty()) {
        renderInSight(source, image);
    }
    return image;
}

QRect SheetCanvas::tileInViewport(TilePlace tile) const
{
    // Clipping to the picture makes the outline of a tile cut by the right or bottom edge follow
    // the part that exists.
    const QRect pixels = tileRect(tile) & QRect(QPoint(0, 0), pictureSize());
    return QRect(pixels.topLeft() * m_zoom + pictureOrigin(), pixels.size() * m_zoom);
}

// Shades the first pixel column and row of every tile in the frame itself: a painter's
// translucent lines cost many times what the picture does.
void SheetCanvas::shadeGrid(QImage& frame, QRect source) const
{
    const auto shade = [](QRgb& pixel) {
        pixel = qRgb(qRed(pixel) * GridKeep / 255, qGreen(pixel) * GridKeep / 255, qBlue(pixel) * GridKeep / 255);
    };
    // Rounds up to the first tile boundary in the source: a left edge at TileSize + 1 starts at 2
    // * TileSize, while one exactly on a boundary stays there.
    const int firstColumn = (source.left() + TileSize - 1) / TileSize * TileSize;
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = firstColumn; x <= source.right(); x += TileSize) {
            // Only the first screen pixel of the enlarged picture pixel is shaded, so grid lines
            // stay one pixel wide at every zoom.
            shade(line[(x - source.left()) * m_zoom]);
        }
    }
    const int firstRow = (source.top() + TileSize - 1) / TileSize * TileSize;
    for (int y = firstRow; y <= source.bottom(); y += TileSize) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine((y - source.top()) * m_zoom));
        for (int x = 0; x < frame.width(); ++x) {
            shade(line[x]);
        }
    }
}

void SheetCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect source = sourceInSight();
    const QRect drawn(source.topLeft() * m_zoom + pictureOrigin(), source.size() * m_zoom);
    // Only what the picture leaves free is filled.
    const QRegion free = QRegion(viewport()->rect()).subtracted(source.isEmpty() ? QRect() : drawn);
    for (const QRect& part : free) {
        painter.fillRect(part, palette().color(QPalette::Dark));
    }
    if (source.isEmpty()) {
        return;
    }
    renderInSight(source, m_frame);
    shadeGrid(m_frame, source);
    painter.drawImage(drawn.topLeft(), m_frame);
    // A line two pixels wide inside the tile's edge, so neighbouring outlines never overlap.
    const auto outline = [&](TilePlace tile, const QColor& color) {
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(tileInViewport(tile)).adjusted(1, 1, -1, -1));
    };
    if (m_loaded) {
        outline(*m_loaded, LoadedColor);
    }
    // Drawn last, so the hover color wins when both outlines fall on the same tile.
    if (m_hovered) {
        outline(*m_hovered, HoveredColor);
    }
}

void SheetCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetCanvas::updateScrollBars()
{
    const QSize content = pictureSize() * m_zoom;
    const QSize sight = viewport()->size();
    // A picture 800 wide in a 300 wide view scrolls from 0 to 500. One that fits, or no sheet with
    // its size of -1, gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - sight.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - sight.height()));
    horizontalScrollBar()->setPageStep(sight.width());
    verticalScrollBar()->setPageStep(sight.height());
}

void SheetCanvas::scrollContentsBy(int, int)
{
    viewport()->update();
    // Scrolling moves the picture under a resting pointer without a mouse move, so the hovered
    // tile is looked up again.
    followPointer();
}

void SheetCanvas::followPointer()
{
    if (m_pointer) {
        setHovered(tileAt(*m_pointer));
    }
}

void SheetCanvas::setHovered(std::optional<TilePlace> tile)
{
    // Mouse moves within one tile stop here, so repaints and signals come only when the tile
    // changes.
    if (tile != m_hovered) {
        m_hovered = tile;
        viewport()->update();
        emit hoveredTileChanged(tile);
    }
}

void SheetCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position().toPoint();
    setHovered(tileAt(*m_pointer));
}

// Off the viewport (onto a scroll bar too), the pointer is over no tile.
bool SheetCanvas::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        m_pointer.reset();
        setHovered(std::nullopt);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SheetCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    if (const std::optional<TilePlace> tile = tileAt(event->position().toPoint())) {
        // A click only reports the tile; the loaded outline moves when setLoadedTile() is called.
        emit tileClicked(*tile);
    }
}

void SheetCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // Each event is one zoom step whatever the size of its delta, anchored at the pointer.
        zoomBy(delta > 0 ? 1 : -1, event->position().toPoint());
    }
    event->accept();
}

}  // namespace tintora
