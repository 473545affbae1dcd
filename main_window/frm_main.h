#pragma once
// The main window: the tile views, the color grid and the four commands.

#include "engine/color.h"
#include "engine/tile.h"
#include "platform/form_window.h"

#include <QString>

#include <array>
#include <vector>

namespace tintora {

class Button;
class CheckBox;
class Label;
class MultiLineTextBox;
class PictureSurface;
class TextBox;

inline constexpr int ColorRows = 10;
inline constexpr int FreqBoxes = ColorRows + 2;  // the rows, then "Other Colors" and "TOTAL"

// The window keeps no state of its own: the loaded tile, the rows and the marks live in its controls.
class frmMain : public FormWindow {
    Q_OBJECT
public:
    frmMain();

    // The grid by array and row index: txtFreq 0 to 11, the other columns 0 to 9.
    TextBox* txtFreq(int i) const { return m_txtFreq.at(static_cast<std::size_t>(i)); }
    CheckBox* chkColor(int i) const { return m_chkColor.at(static_cast<std::size_t>(i)); }
    PictureSurface* picOldColor(int i) const { return m_picOldColor.at(static_cast<std::size_t>(i)); }
    TextBox* txtOldRed(int i) const { return m_txtOldRed.at(static_cast<std::size_t>(i)); }
    TextBox* txtOldGreen(int i) const { return m_txtOldGreen.at(static_cast<std::size_t>(i)); }
    TextBox* txtOldBlue(int i) const { return m_txtOldBlue.at(static_cast<std::size_t>(i)); }
    PictureSurface* picNewColor(int i) const { return m_picNewColor.at(static_cast<std::size_t>(i)); }
    TextBox* txtNewRed(int i) const { return m_txtNewRed.at(static_cast<std::size_t>(i)); }
    TextBox* txtNewGreen(int i) const { return m_txtNewGreen.at(static_cast<std::size_t>(i)); }
    TextBox* txtNewBlue(int i) const { return m_txtNewBlue.at(static_cast<std::size_t>(i)); }
    Button* cmdOK(int i) const { return m_cmdOK.at(static_cast<std::size_t>(i)); }

    MultiLineTextBox* txtIntro() const { return m_txtIntro; }
    Button* cmdLoad() const { return m_cmdLoad; }
    Button* cmdConvert() const { return m_cmdConvert; }
    Label* lblWarning() const { return m_lblWarning; }
    Button* cmdSave() const { return m_cmdSave; }
    PictureSurface* picOutput() const { return m_picOutput; }
    Button* cmdExit() const { return m_cmdExit; }
    Label* lblAuthor() const { return m_lblAuthor; }
    Label* lblOldTiles() const { return m_lblOldTiles; }
    PictureSurface* picOldTiles() const { return m_picOldTiles; }
    Label* lblNewTiles() const { return m_lblNewTiles; }
    PictureSurface* picNewTiles() const { return m_picNewTiles; }

    // The load after the dialog: reads the file first and, when it cannot, reports why and
    // changes nothing. True when the tile was loaded.
    bool loadTileNamed(const QString& name);
    // Writes picOutput's tile as a BMP; a failure is reported and changes nothing.
    bool saveTileNamed(const QString& name);

    // The button handlers.
    void cmdLoad_Click();
    void cmdOK_Click(int index);
    void cmdConvert_Click();
    void cmdSave_Click();
    void cmdExit_Click();

private:
    std::vector<QWidget*> createLayout();
    void findControls(const std::vector<QWidget*>& made);
    void setFocusChain();
    void connectHandlers();

    void showEditingLayout();
    void fillRow(int i, ColorValue color, int pixelCount);
    void emptyRow(int i);
    Tile loadedTile() const;

    std::array<TextBox*, FreqBoxes> m_txtFreq{};
    std::array<CheckBox*, ColorRows> m_chkColor{};
    std::array<PictureSurface*, ColorRows> m_picOldColor{};
    std::array<TextBox*, ColorRows> m_txtOldRed{};
    std::array<TextBox*, ColorRows> m_txtOldGreen{};
    std::array<TextBox*, ColorRows> m_txtOldBlue{};
    std::array<PictureSurface*, ColorRows> m_picNewColor{};
    std::array<TextBox*, ColorRows> m_txtNewRed{};
    std::array<TextBox*, ColorRows> m_txtNewGreen{};
    std::array<TextBox*, ColorRows> m_txtNewBlue{};
    std::array<Button*, ColorRows> m_cmdOK{};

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
};

}  // namespace tintora
