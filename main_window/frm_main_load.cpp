// Loading a tile: the picture, both block views, the census and the rows.

#include "main_window/frm_main.h"

#include "main_window/block_picture.h"
#include "main_window/swatch.h"
#include "dialogs/show_dialog.h"
#include "engine/census.h"
#include "engine/text.h"
#include "engine/tile.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/picture_file.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

namespace tintora {

namespace {

QString countString(int n)
{
    return QString::fromStdString(countText(n));
}

void resetCanvas(PictureSurface& canvas)
{
    canvas.removePicture();
    canvas.clearSurface();
    canvas.setBackground(GreyBackground);
}

void clearSwatch(PictureSurface& swatch)
{
    swatch.removePicture();
    swatch.clearSurface();
}

}  // namespace

void frmMain::cmdLoad_Click()
{
    if (const std::optional<QString> name = showLoadDialog()) {
        loadTileNamed(*name);
    }
}

bool frmMain::loadTileNamed(const QString& name)
{
    // Read before anything changes, so an unreadable file leaves the window as it was.
    const PictureLoad load = loadPictureFile(name);
    if (!load.ok()) {
        showMessage(this, QStringLiteral("Load Tile"), load.error);
        return false;
    }
    showEditingLayout();
    resetCanvas(*m_picOutput);
    m_picOutput->setPicture(load.picture);
    resetCanvas(*m_picOldTiles);
    resetCanvas(*m_picNewTiles);

    // What picOutput shows, background included where the picture does not reach.
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = m_picOutput->readPixel(x, y);
        }
    }
    // Both views get the block in one call each; what they show and read back is the same.
    const QImage block = blockPicture(tile);
    m_picOldTiles->setPicture(block);
    m_picNewTiles->setPicture(block);

    const ColorCensus census = takeColorCensus(tile);
    for (int i = 0; i < ColorRows; ++i) {
        if (static_cast<std::size_t>(i) < census.rows.size()) {
            const CensusRow& row = census.rows[static_cast<std::size_t>(i)];
            fillRow(i, row.color, row.pixelCount);
        } else {
            emptyRow(i);
        }
    }
    txtFreq(ColorRows)->setText(countString(census.otherCount));
    txtFreq(ColorRows + 1)->setText(countString(census.shownCount + census.otherCount));
    return true;
}

void frmMain::showEditingLayout()
{
    m_txtIntro->hide();
    for (QWidget* shown : std::initializer_list<QWidget*>{m_cmdConvert, m_lblWarning, m_cmdSave, m_picOutput,
                                                          m_lblNewTiles, m_picNewTiles}) {
        shown->show();
    }
}

void frmMain::fillRow(int i, ColorValue color, int pixelCount)
{
    const ColorComponents parts = splitColor(color);
    const QString red = countString(parts.red);
    const QString green = countString(parts.green);
    const QString blue = countString(parts.blue);
    txtFreq(i)->setText(countString(pixelCount));
    chkColor(i)->setValue(1);
    chkColor(i)->setEnabled(true);
    txtOldRed(i)->setText(red);
    txtOldGreen(i)->setText(green);
    txtOldBlue(i)->setText(blue);
    txtNewRed(i)->setText(red);
    txtNewGreen(i)->setText(green);
    txtNewBlue(i)->setText(blue);
    txtNewRed(i)->setEnabled(true);
    txtNewGreen(i)->setEnabled(true);
    txtNewBlue(i)->setEnabled(true);
    paintSwatches(makeColor(parts.red, parts.green, parts.blue), *picOldColor(i), *picNewColor(i));
    cmdOK(i)->setEnabled(true);
}

void frmMain::emptyRow(int i)
{
    txtFreq(i)->setText(QString());
    chkColor(i)->setEnabled(false);
    chkColor(i)->setValue(0);
    clearSwatch(*picOldColor(i));
    txtOldRed(i)->setText(QString());
    txtOldGreen(i)->setText(QString());
    txtOldBlue(i)->setText(QString());
    clearSwatch(*picNewColor(i));
    txtNewRed(i)->setEnabled(false);
    txtNewGreen(i)->setEnabled(false);
    txtNewBlue(i)->setEnabled(false);
    txtNewRed(i)->setText(QString());
    txtNewGreen(i)->setText(QString());
    txtNewBlue(i)->setText(QString());
    cmdOK(i)->setEnabled(false);
}

}  // namespace tintora
