// Any tile of a picture: the same pixels as the whole picture has there, in every format, cut
// where the picture ends, and a tile outside it refused with the picture's size in tiles.

#include "pictures/picture_tile.h"

#include "support/pictures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::pictureOf;

// 100 x 70: four columns of tiles (the last 4 pixels wide) and three rows (the last 6 high).
QImage sheet()
{
    // Masking with 0xff wraps red and green into 0 to 255: at x = 99, y = 0 red is 693 & 0xff =
    // 181 and green 9801 & 0xff = 73. Blue needs no mask, since x and y both stay below 128 and so
    // does their XOR.
    return pictureOf(100, 70, [](int x, int y) { return makeColor((x * 7 + y) & 0xff, (y * 5 + x * x) & 0xff, x ^ y); });
}

struct PlaceCase {
    TilePlace place;
    QRect pixels;  // of the sheet
};

class PictureTileTest : public ::testing::TestWithParam<const char*> {
protected:
    // Checks with EXPECT_TRUE because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one. The parameter serves as both the suffix and the format
    // given to save, so the two always agree.
    QString written()
    {
        const QString name = m_dir.filePath(QStringLiteral("sheet.") + QString::fromLatin1(GetParam()));
        EXPECT_TRUE(sheet().save(name, GetParam()));
        return name;
    }

    QTemporaryDir m_dir;
};

TEST_P(PictureTileTest, ATileIsThePicturesPixelsThereCutWhereThePictureEnds)
{
    const QString name = written();
    // Column 3 starts at 3 * 32 = 96 and has 100 - 96 = 4 pixels left; row 2 starts at 64 and has
    // 70 - 64 = 6. The cases cut a tile on neither side, on the right, at the bottom, and on both.
    const PlaceCase cases[] = {
        {{0, 0}, QRect(0, 0, 32, 32)},
        {{2, 1}, QRect(64, 32, 32, 32)},
        {{3, 0}, QRect(96, 0, 4, 32)},
        {{1, 2}, QRect(32, 64, 32, 6)},
        {{3, 2}, QRect(96, 64, 4, 6)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.column << "," << c.place.row);
        const PictureLoad tile = loadPictureTile(name, c.place);
        ASSERT_TRUE(tile.ok()) << loadFaultText(tile.fault()).toStdString();
        EXPECT_EQ(tile->format(), QImage::Format_RGB32);
        EXPECT_EQ(*tile, sheet().copy(c.pixels));
    }
}

TEST_P(PictureTileTest, ATileOutsideThePictureNamesItsSizeInTiles)
{
    const QString name = written();
    // Columns run from 0 to 3 and rows from 0 to 2, so the first two places are just past an edge.
    // The last column is the largest int: its pixel position, 32 times that, does not fit an int.
    for (const TilePlace place : {TilePlace{4, 0}, TilePlace{0, 3}, TilePlace{9, 9}, TilePlace{2147483647, 0}}) {
        const PictureLoad tile = loadPictureTile(name, place);
        ASSERT_FALSE(tile.ok());
        EXPECT_EQ(tile.fault().kind, PictureFaultKind::TileOutside);
        EXPECT_EQ(loadFaultText(tile.fault()),
                  QStringLiteral("Cannot load \"%1\": it has no tile at column %2, row %3: the picture is 4 x 3 tiles.")
                      .arg(name)
                      .arg(place.column)
                      .arg(place.row));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureTileTest, ::testing::Values("bmp", "png", "ppm", "tiff"));

TEST(PictureTile, TheTopLeftTileIsTheTileLoadersCornerAndFaultsStayAsTheyWere)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(sheet().save(name));
    EXPECT_EQ(*loadPictureTile(name, {}), *loadPictureFile(name, PictureExtent::TopLeftTile));
    // The place {2, 2} does not matter here: a file that is not there is reported as missing, not
    // as lacking the tile.
    EXPECT_EQ(loadPictureTile(dir.filePath(QStringLiteral("missing.png")), {2, 2}).fault().kind,
              PictureFaultKind::Missing);
}

TEST(PictureTile, PlacesAndCounts)
{
    EXPECT_EQ(tileRect({0, 0}), QRect(0, 0, 32, 32));
    EXPECT_EQ(tileRect({3, 5}), QRect(96, 160, 32, 32));
    EXPECT_EQ(tileCount(QSize(100, 70)), QSize(4, 3));
    // Counts round up, but an exact multiple adds no tile: 64 / 32 is 2 columns, while 100 / 32
    // becomes 4.
    EXPECT_EQ(tileCount(QSize(64, 32)), QSize(2, 1));
    EXPECT_EQ(tileCount(QSize(1, 1)), QSize(1, 1));
}

}  // namespace
}  // namespace tintora
