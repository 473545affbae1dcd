// Previewing a typed color and converting the loaded tile by the checked rows.

#include "main_window/frm_main.h"

#include "main_window/block_picture.h"
#include "main_window/swatch.h"
#include "engine/conversion.h"
#include "engine/text.h"
#include "engine/tile.h"
#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <vector>

namespace tintora {

namespace {

int component(const TextBox& box)
{
    return componentValue(box.text().toStdString());
}

ColorValue typedColor(const TextBox& red, const TextBox& green, const TextBox& blue)
{
    const int r = component(red);
    const int g = component(green);
    const int b = component(blue);
    return makeColor(r, g, b);
}

}  // namespace

void frmMain::cmdOK_Click(int index)
{
    const ColorValue color = typedColor(*txtNewRed(index), *txtNewGreen(index), *txtNewBlue(index));
    paintSwatches(color, *picNewColor(index));
}

Tile frmMain::loadedTile() const
{
    // Copy (0, 0) of the old block is the tile as loaded; no conversion ever writes there.
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = m_picOldTiles->readPixel(x, y);
        }
    }
    return tile;
}

void frmMain::cmdConvert_Click()
{
    // The rows cannot change while the handler runs, so the rules are read once.
    std::vector<ConversionRule> rules;
    rules.reserve(ColorRows);
    for (int n = 0; n < ColorRows; ++n) {
        if (chkColor(n)->value() != 1) {
            continue;
        }
        rules.push_back({typedColor(*txtOldRed(n), *txtOldGreen(n), *txtOldBlue(n)),
                         typedColor(*txtNewRed(n), *txtNewGreen(n), *txtNewBlue(n))});
    }
    const Tile converted = convertTile(loadedTile(), rules);
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            m_picOutput->setPixel(x, y, converted.at(x, y));
        }
    }
    m_picNewTiles->setPicture(blockPicture(converted));
}

}  // namespace tintora
