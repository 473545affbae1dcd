#pragma once
// The main window: the tile views, the color grid and the four commands.

#include "main_window/color_row.h"
#include "engine/tile_model.h"
#include "platform/control_table.h"
#include "platform/deferred_build.h"
#include "platform/form_window.h"
#include "pictures/picture_tile.h"
#include "sheet_view/sheet_view.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;

namespace tintora {

class Button;
class CheckBox;
class Label;
class MultiLineTextBox;
class PictureSurface;
class TextBox;

inline constexpr int ColorRows = 10;

// The window's controls, in stacking order: labels at the bottom, the help panel on top.
std::vector<ControlEntry> frmMainLayout();

// AtOnce makes every control in the constructor. AfterFirstFrame, the program's start, makes
// only what the first frame shows (and the first focus) and the rest once that frame is on the
// screen, before any input is handled: from then on the window is the same as one made at once.
// Any accessor or handler called earlier makes the rest first.
enum class ControlsMade { AtOnce, AfterFirstFrame };

// The window's state is a TileModel: the handlers change it and the controls show it. The rows'
// boxes and check boxes are where the user edits it, so whatever they come to hold is copied into it.
class frmMain : public FormWindow {
    Q_OBJECT
public:
    explicit frmMain(ControlsMade made = ControlsMade::AtOnce);
    ~frmMain() override;

    // Row i of the color grid, 0 to 9.
    const ColorRow& row(int i) const { return made().m_rows.at(static_cast<std::size_t>(i)); }
    // The counts under the rows: txtFreq_10 for "Other Colors" and txtFreq_11 for "TOTAL".
    TextBox* txtFreqOthers() const { return made().m_txtFreqOthers; }
    TextBox* txtFreqTotal() const { return made().m_txtFreqTotal; }

    MultiLineTextBox* txtIntro() const { return made().m_txtIntro; }
    Button* cmdLoad() const { return made().m_cmdLoad; }
    Button* cmdConvert() const { return made().m_cmdConvert; }
    Label* lblWarning() const { return made().m_lblWarning; }
    Button* cmdSave() const { return made().m_cmdSave; }
    PictureSurface* picOutput() const { return made().m_picOutput; }
    Button* cmdExit() const { return made().m_cmdExit; }
    Label* lblAuthor() const { return made().m_lblAuthor; }
    Label* lblOldTiles() const { return made().m_lblOldTiles; }
    PictureSurface* picOldTiles() const { return made().m_picOldTiles; }
    Label* lblNewTiles() const { return made().m_lblNewTiles; }
    PictureSurface* picNewTiles() const { return made().m_picNewTiles; }

    // The load after the dialog: reads the file first and, when it cannot, reports why and
    // changes nothing. True when the tile was loaded. Any tile of a sheet loads the same way.
    bool loadTileNamed(const QString& name, TilePlace place = {});
    // The same load with the tile's pixels read already: those of `place` in the picture `name`,
    // as loadPictureTile gives them.
    void loadTilePicture(const QString& name, TilePlace place, const QImage& tile);
    // Writes the working tile as a BMP; a failure is reported and changes nothing.
    bool saveTileNamed(const QString& name);

    // The button handlers.
    void cmdLoad_Click();
    void cmdOK_Click(int index);
    void cmdConvert_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    // The context menu's commands, which the shortcuts reach as well; the menu itself exists
    // from the first right-click on.
    QMenu* mnuRules() const { return made().m_mnuRules.get(); }
    QAction* mnuSaveRules() const { return made().m_mnuSaveRules; }
    QAction* mnuApplyRules() const { return made().m_mnuApplyRules; }
    void mnuSaveRules_Click();
    void mnuApplyRules_Click();
    // The sheet view's commands: the whole picture of the last load (or one chosen with a file
    // dialog before any load), to choose a tile from or to preview the checked rows on.
    QAction* mnuChooseTile() const { return made().m_mnuChooseTile; }
    QAction* mnuPreviewPicture() const { return made().m_mnuPreviewPicture; }
    void mnuChooseTile_Click();
    void mnuPreviewPicture_Click();
    // The sheet view once a command has opened it; it lives as long as this window.
    SheetView* sheetView() const { return m_sheetView.get(); }
    // Writes the checked rows that change their color as a recipe; a failure is reported.
    bool saveRulesNamed(const QString& name);
    // Puts a recipe's new colors into the rows of its old colors, checked and previewed, and says
    // how many rules found no row, apart by whether the tile has their color; a recipe that cannot
    // be read is reported and changes nothing.
    bool applyRulesNamed(const QString& name);

protected:
    // A dropped file is loaded as if the load dialog had handed off its name.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Makes the controls not made yet, if any; the window is whole afterwards.
    void makeAllControls() const;
    const frmMain& made() const
    {
        makeAllControls();
        return *this;
    }
    void makeRemainingControls();
    void finishControls(const ControlIndex& controls);
    void findControls(const ControlIndex& controls);
    void setFocusChain();
    void connectHandlers();
    void acceptFileDrops();
    void takeFileDrop(QDropEvent& event);
    void createRulesMenu();
    void updateRulesMenu();
    void followRowEdits(int i);
    void createSheetCommands();
    void openSheetView(SheetView::Purpose purpose);
    void noteLoaded(const QString& name, TilePlace place);
    void scheduleSheetRules();

    void showEditingLayout();
    void showLoadedModel();
    void showRows();

    // While the window waits for its first frame: the table and what it has made of it.
    std::vector<ControlEntry> m_layout;
    ControlIndex m_made;
    std::unique_ptr<DeferredBuild> m_remainingControls;

    TileModel m_model;
    std::vector<ColorRow> m_rows;
    TextBox* m_txtFreqOthers = nullptr;
    TextBox* m_txtFreqTotal = nullptr;
    MultiLineTextBox* m_txtIntro = nullptr;
    Button* m_cmdLoad = nullptr;
    Button* m_cmdConvert = nullptr;
    Label* m_lblWarning = nullptr;
    Button* m_cmdSave = nullptr;
    PictureSurface* m_picOutput = nullptr;
    Button* m_cmdExit = nullptr;
    Label* m_lblAuthor = nullptr;
    Label* m_lblOldTiles = nullptr;
    PictureSurface* m_picOldTiles = nullptr;
    Label* m_lblNewTiles = nullptr;
    PictureSurface* m_picNewTiles = nullptr;
    // Not a child: the window's children are its controls and nothing else.
    std::unique_ptr<QMenu> m_mnuRules;
    QAction* m_mnuSaveRules = nullptr;
    QAction* m_mnuApplyRules = nullptr;
    QAction* m_mnuChooseTile = nullptr;
    QAction* m_mnuPreviewPicture = nullptr;
    // A window of its own, never a child: the window's children are its controls.
    std::unique_ptr<SheetView> m_sheetView;
    std::optional<QString> m_loadedName;  // the file of the last load, and which tile of it
    TilePlace m_loadedPlace;
    bool m_sheetRulesPending = false;
};

}  // namespace tintora
