// The bridge between tiles and pictures: what a picture's tile is, and the pictures of a tile.

#include "pictures/qt_color.h"
#include "pictures/tile_picture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tintora {
namespace {

// Every pixel a different color, so a swapped x and y shows.
ColorValue colorAt(int x, int y)
{
    // 7 and 5 are odd, so neither red nor green repeats within 256 columns or rows. Pixel (1, 0)
    // is 7, 0, 1 and pixel (0, 1) is 0, 5, 1.
    return makeColor(x * 7 % 256, y * 5 % 256, (x + y) % 256);
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, toQRgb(colorAt(x, y)));
        }
    }
    return image;
}

TEST(TilePicture, ThePicturesTopLeftTileHasGreyWhereThePictureDoesNotReach)
{
    // Together the cases exceed the tile on both sides, fall short on one side at a time, fall
    // short on both, and have no pixels.
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"larger", picture(40, 50)},
        {"narrower", picture(20, 32)},
        {"shorter", picture(32, 9)},
        {"one pixel", picture(1, 1)},
        {"none", QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tile tile = topLeftTile(c.picture);
        for (int x = 0; x < TileSize; ++x) {
            for (int y = 0; y < TileSize; ++y) {
                // A null QImage has width and height 0, so nothing is inside it and the whole tile
                // is expected to be grey.
                const bool inside = x < c.picture.width() && y < c.picture.height();
                ASSERT_EQ(tile.at(x, y), inside ? colorAt(x, y) : GreyBackground) << x << "," << y;
            }
        }
    }
}

TEST(TilePicture, AnAlphaPictureGivesItsStoredColorsNotBlended)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // Alpha 0 is the strictest case: blending would lose the color entirely. ARGB32 is not
    // premultiplied, so the stored color survives beside it.
    image.fill(qRgba(200, 100, 50, 0));
    EXPECT_EQ(topLeftTile(image).at(3, 4), makeColor(200, 100, 50));
}

TEST(TilePicture, ATilesPictureReadsBackAsTheSameTile)
{
    // The picture is exactly one tile in size, so no grey fills the tile and each pixel compared
    // has a color of its own.
    const Tile tile = topLeftTile(picture(32, 32));
    const QImage shown = tilePicture(tile);
    EXPECT_EQ(shown.size(), QSize(TileSize, TileSize));
    EXPECT_EQ(shown.format(), QImage::Format_RGB32);
    EXPECT_EQ(topLeftTile(shown), tile);
}

TEST(TilePicture, TheBlockPictureIsTheTileBlock)
{
    const Tile tile = topLeftTile(picture(32, 32));
    TileBlock block;
    // The block painted directly is the reference, so the test checks the conversion to a picture
    // and not how a block is laid out.
    paintTileBlock(tile, block);
    const QImage shown = blockPicture(tile);
    ASSERT_EQ(shown.size(), QSize(BlockSize, BlockSize));
    for (int y = 0; y < BlockSize; ++y) {
        for (int x = 0; x < BlockSize; ++x) {
            ASSERT_EQ(fromQRgb(shown.pixel(x, y)), block.at(x, y)) << x << "," << y;
        }
    }
}

// A surface of the plainest kind, to show readTile and writeTile take any surface.
struct GridSurface {
    TileBlock pixels;
    ColorValue readPixel(int x, int y) const { return pixels.at(x, y); }
    void setPixel(int x, int y, ColorValue color) { pixels.setPixel(x, y, color); }
};

TEST(TilePicture, ATileWrittenToASurfaceReadsBackAndLeavesTheRestAlone)
{
    const Tile tile = topLeftTile(picture(32, 32));
    GridSurface surface;
    // Gives the whole surface a known value first, so a write outside the tile can be told from
    // pixels left alone.
    surface.pixels.pixels.fill(42);
    writeTile(surface, tile);
    EXPECT_EQ(readTile(surface), tile);
    // Coordinates in a tile end at TileSize - 1, so these are the first pixels past its right and
    // lower edges, where a loop one step too long would write.
    EXPECT_EQ(surface.readPixel(TileSize, 0), 42);
    EXPECT_EQ(surface.readPixel(0, TileSize), 42);
}

}  // namespace
}  // namespace tintora
