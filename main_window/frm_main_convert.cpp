// Previewing a typed color and converting the loaded tile by the checked rows.

#include "main_window/frm_main.h"

#include "main_window/swatch.h"
#include "engine/conversion.h"
#include "engine/tile.h"
#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "pictures/tile_picture.h"

#include <vector>

namespace tintora {

void frmMain::cmdOK_Click(int index)
{
    const ColorRow& shown = row(index);
    paintSwatches(shown.newColor(), *shown.picNewColor());
}

Tile frmMain::loadedTile() const
{
    // Copy (0, 0) of the old block is the tile as loaded; no conversion ever writes there.
    return readTile(*m_picOldTiles);
}

void frmMain::cmdConvert_Click()
{
    // The rows cannot change while the handler runs, so the rules are read once.
    std::vector<ConversionRule> rules;
    rules.reserve(ColorRows);
    for (const ColorRow& checked : m_rows) {
        if (checked.chkColor()->value() == 1) {
            rules.push_back({checked.oldColor(), checked.newColor()});
        }
    }
    const Tile converted = convertTile(loadedTile(), rules);
    writeTile(*m_picOutput, converted);
    m_picNewTiles->setPicture(blockPicture(converted));
}

}  // namespace tintora
