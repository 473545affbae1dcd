#include "picture_fixtures.h"

#include "platform/picture_file.h"
#include "platform/picture_surface.h"
#include "platform/qt_color.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace tintora::test {

Tile tileOf(const PictureSurface& surface)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = surface.readPixel(x, y);
        }
    }
    return tile;
}

Tile tileOf(const QImage& picture)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = pixelOf(picture, x, y);
        }
    }
    return tile;
}

void writePicture(const QImage& picture, const QString& name)
{
    if (QFileInfo(name).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        ASSERT_EQ(savePictureFile(picture, name), QString());
    } else {
        ASSERT_TRUE(picture.save(name));
    }
}

}  // namespace tintora::test
