#pragma once
// A window of its own over a whole picture: choose any tile of a sheet to load, and preview the
// main window's rules on every pixel of it.

#include "engine/conversion.h"
#include "pictures/picture_tile.h"
#include "pictures/sheet_picture.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tintora {

class SheetCanvas;

class SheetView : public QWidget {
    Q_OBJECT
public:
    enum class Purpose { ChooseTile, Preview };

    SheetView();
    ~SheetView() override;

    // Reads the whole picture and shows it from its top-left corner, once its first screen is
    // there; a picture that cannot be read is reported and the view keeps what it showed.
    bool openPicture(const QString& name);
    // The name of the picture shown, as it was opened; empty before the first.
    QString pictureName() const;

    // What the window is for: its title, and whether the rules show applied as it opens.
    void setPurpose(Purpose purpose);
    void setRules(std::vector<ConversionRule> rules);
    // Shows the rules applied (after) or the picture as it is (before).
    void setPreview(bool after);
    bool preview() const;
    void togglePreview();
    // Outlines the tile when `name` is the picture shown; any other name clears the outline.
    void showLoadedTile(const QString& name, TilePlace tile);

    SheetCanvas* canvas() const { return m_canvas; }
    QPushButton* cmdBeforeAfter() const { return m_cmdBeforeAfter; }
    QCheckBox* chkOutlineChanged() const { return m_chkOutlineChanged; }
    QLabel* lblTile() const { return m_lblTile; }
    QLabel* lblZoom() const { return m_lblZoom; }

signals:
    // A click on a tile of the picture shown, with the tile's pixels as loadPictureTile gives
    // them: 32x32, or less where it runs past the picture's edge.
    void tileChosen(const QString& name, TilePlace tile, const QImage& pixels);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A closed view lets go of its picture; the next command reads it again.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createShortcuts();
    void updateTitle();
    void showHovered(std::optional<TilePlace> tile);
    void followRead();
    void takeFileDrop(QDropEvent& event);
    void chooseTile(TilePlace tile);

    SheetCanvas* m_canvas = nullptr;
    QPushButton* m_cmdBeforeAfter = nullptr;
    QCheckBox* m_chkOutlineChanged = nullptr;
    QLabel* m_lblTile = nullptr;
    QLabel* m_lblZoom = nullptr;
    QTimer* m_readWatch = nullptr;
    Purpose m_purpose = Purpose::ChooseTile;
    std::shared_ptr<SheetRead> m_sheet;
    int m_rowsShown = 0;
};

}  // namespace tintora
