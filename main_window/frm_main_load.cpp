// Loading a tile: the picture, both block views, the census and the rows.

#include "main_window/frm_main.h"

#include "dialogs/show_dialog.h"
#include "engine/tile_model.h"
#include "platform/button.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "pictures/picture_file.h"
#include "platform/picture_read_wait.h"
#include "platform/picture_surface.h"
#include "pictures/tile_picture.h"
#include "platform/text_box.h"

namespace tintora {

namespace {

void resetCanvas(PictureSurface& canvas)
{
    canvas.removePicture();
    canvas.clearSurface();
    canvas.setBackground(GreyBackground);
}

}  // namespace

void frmMain::cmdLoad_Click()
{
    makeAllControls();
    if (const std::optional<QString> name = showLoadDialog()) {
        loadTileNamed(*name);
    }
}

bool frmMain::loadTileNamed(const QString& name, TilePlace place)
{
    makeAllControls();
    // Read before anything changes, so an unreadable file leaves the window as it was, and off
    // this thread, so a slow picture neither freezes the window nor holds up Exit.
    const std::optional<PictureLoad> read = readPictureTileWaiting(name, m_cmdExit, place);
    if (!read) {
        return false;  // the program is ending
    }
    const PictureLoad& load = *read;
    if (!load) {
        showMessage(this, QStringLiteral("Load Tile"), loadFaultText(load.fault()));
        return false;
    }
    loadTilePicture(name, place, *load);
    return true;
}

void frmMain::loadTilePicture(const QString& name, TilePlace place, const QImage& tile)
{
    m_model = loadedModel(topLeftTile(tile));
    showEditingLayout();
    showLoadedModel();
    noteLoaded(name, place);
}

void frmMain::showLoadedModel()
{
    resetCanvas(*m_picOutput);
    m_picOutput->setPicture(tilePicture(m_model.working));
    resetCanvas(*m_picOldTiles);
    resetCanvas(*m_picNewTiles);
    // Both views get the block in one call each.
    const QImage block = blockPicture(m_model.loaded);
    m_picOldTiles->setPicture(block);
    m_picNewTiles->setPicture(block);
    showRows();
}

void frmMain::showRows()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i < m_model.rows.size()) {
            m_rows[i].fill(m_model.rows[i].oldColor, m_model.rows[i].pixelCount);
        } else {
            m_rows[i].empty();
        }
    }
    m_txtFreqOthers->setText(countString(m_model.otherCount));
    m_txtFreqTotal->setText(countString(m_model.totalCount));
}

void frmMain::showEditingLayout()
{
    m_txtIntro->hide();
    for (QWidget* shown : std::initializer_list<QWidget*>{m_cmdConvert, m_lblWarning, m_cmdSave, m_picOutput,
                                                          m_lblNewTiles, m_picNewTiles}) {
        shown->show();
    }
}

}  // namespace tintora
