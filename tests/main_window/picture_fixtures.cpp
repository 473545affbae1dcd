/*
 * Forwards tile reading to the picture code and picks the writer by the name's suffix; a failed
 * write fails the running test.
 */
#include "picture_fixtures.h"

#include "pictures/picture_file.h"
#include "platform/picture_surface.h"
#include "pictures/qt_color.h"
#include "pictures/tile_picture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace tintora::test {

Tile tileOf(const PictureSurface& surface)
{
    return readTile(surface);
}

Tile tileOf(const QImage& picture)
{
    return topLeftTile(picture);
}

void writePicture(const QImage& picture, const QString& name)
{
    // Case is ignored, so "TILE.BMP" also goes through savePictureFile; for other suffixes Qt
    // derives the format from the name.
    if (QFileInfo(name).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        ASSERT_TRUE(savePictureFile(picture, name).ok());
    } else {
        ASSERT_TRUE(picture.save(name));
    }
}

}  // namespace tintora::test
