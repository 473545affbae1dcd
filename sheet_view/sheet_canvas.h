#pragma once
// The scrolling face of a sheet: only the part in sight is scaled and drawn, over it a 32-pixel
// grid, the tile under the pointer and the loaded tile outlined.

#include "engine/conversion.h"
#include "pictures/picture_tile.h"
#include "pictures/sheet_picture.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <vector>

namespace tintora {

inline constexpr int SheetZooms[] = {1, 2, 4, 8};

class SheetCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetCanvas(QWidget* parent = nullptr);

    void setSheet(std::shared_ptr<const SheetRead> sheet);
    const SheetRead* sheet() const { return m_sheet.get(); }

    int zoom() const { return m_zoom; }
    // One of SheetZooms; `anchor`, a point of the viewport, keeps the picture pixel under it.
    void setZoom(int zoom, QPoint anchor);
    void setZoom(int zoom) { setZoom(zoom, viewport()->rect().center()); }
    // One step up or down SheetZooms, kept within them.
    void zoomBy(int steps, QPoint anchor);
    // Where the keyboard zooms about: the pointer while it is over the picture, else the middle.
    QPoint zoomAnchor() const { return m_pointer.value_or(viewport()->rect().center()); }

    // The rules shown applied, and whether they are; a line round each pixel they change.
    void setRules(std::vector<ConversionRule> rules);
    void setPreview(bool after);
    bool preview() const { return m_preview; }
    void setOutlineChanged(bool outline);

    std::optional<TilePlace> hoveredTile() const { return m_hovered; }
    std::optional<TilePlace> loadedTile() const { return m_loaded; }
    void setLoadedTile(std::optional<TilePlace> tile);

    // The tile that holds the viewport's point, when the picture is there.
    std::optional<TilePlace> tileAt(QPoint viewportPoint) const;
    // Where the picture's pixel (0, 0) lies in the viewport.
    QPoint pictureOrigin() const;
    // The viewport's picture as drawn, grid and outlines left out.
    QImage shownPicture() const;

signals:
    void tileClicked(TilePlace tile);
    void hoveredTileChanged(std::optional<TilePlace> tile);
    void zoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pictureSize() const;
    QRect sourceInSight() const;
    void renderInSight(QRect source, QImage& image) const;
    QRect tileInViewport(TilePlace tile) const;
    void shadeGrid(QImage& frame, QRect source) const;
    void updateScrollBars();
    void setHovered(std::optional<TilePlace> tile);
    // The tile under the pointer anew, once the picture moved beneath it.
    void followPointer();

    std::shared_ptr<const SheetRead> m_sheet;
    int m_zoom = 1;
    std::vector<ConversionRule> m_rules;
    bool m_preview = false;
    bool m_outlineChanged = false;
    std::optional<TilePlace> m_hovered;
    std::optional<QPoint> m_pointer;  // in the viewport, while the pointer is over it
    std::optional<TilePlace> m_loaded;
    QImage m_frame;  // what the last paint drew of the picture, its memory used again
};

}  // namespace tintora
