/*
 * Copies a picture's corner into a Tile pixel by pixel, padding where the picture is smaller.
 */
#include "cli/tile_of_picture.h"

#include "platform/qt_color.h"

namespace tintora {

Tile topLeftTile(const QImage& picture)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            // A picture 20 pixels wide leaves columns 20 to 31 grey, and a null one, of width 0,
            // leaves the whole tile grey.
            const bool inside = x < picture.width() && y < picture.height();
            tile.at(x, y) = inside ? fromQRgb(picture.pixel(x, y)) : GreyBackground;
        }
    }
    return tile;
}

}  // namespace tintora
