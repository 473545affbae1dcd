// Previewing a typed color and converting the loaded tile by the checked rows.

#include "main_window/frm_main.h"

#include "main_window/swatch.h"
#include "engine/tile_model.h"
#include "platform/picture_surface.h"
#include "pictures/tile_picture.h"

namespace tintora {

void frmMain::cmdOK_Click(int index)
{
    makeAllControls();
    const ColorRow& shown = row(index);
    paintSwatches(shown.newColor(), *shown.picNewColor());
}

void frmMain::cmdConvert_Click()
{
    makeAllControls();
    convertWorkingTile(m_model);
    writeTile(*m_picOutput, m_model.working);
    m_picNewTiles->setPicture(blockPicture(m_model.working));
}

}  // namespace tintora
