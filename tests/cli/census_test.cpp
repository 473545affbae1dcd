// `tintora census`: the window's rows of the top-left tile, or every color, as plain text.

#include "pictures/picture_file.h"
#include "tintora_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

const ColorValue Brick = makeColor(170, 60, 40);
const ColorValue Sand = makeColor(200, 190, 170);

class CensusTest : public ::testing::Test {
protected:
    void write(const QImage& picture, const QString& name)
    {
        ASSERT_TRUE(savePictureFile(picture, m_dir.filePath(name)).ok());
    }
    ProcessRun census(const QStringList& arguments) { return runTintora(QStringList{"census"} + arguments, m_dir.path()); }

    QTemporaryDir m_dir;
};

TEST_F(CensusTest, PrintsTheTopLeftTilesRowsAsTheWindowOrdersThem)
{
    // 40 x 40: the pixels past the tile count only with --all; equal counts, larger color first.
    write(pictureOf(40, 40, [](int x, int y) { return x >= 32 ? 0 : (y < 10 ? Sand : Brick); }), "sheet.bmp");
    const ProcessRun run = census({"sheet.bmp"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "704\t170,60,40\n320\t200,190,170\n0\tOther Colors\n1024\tTOTAL\n");

    const ProcessRun all = census({"--all", "sheet.bmp"});
    EXPECT_EQ(all.out, "960\t170,60,40\n320\t200,190,170\n320\t0,0,0\n0\tOther Colors\n1600\tTOTAL\n");
}

TEST_F(CensusTest, ASmallPictureCountsTheGreyBackgroundAndManyColorsGiveOtherColors)
{
    write(pictureOf(4, 4, [](int, int) { return Brick; }), "small.bmp");
    EXPECT_EQ(census({"small.bmp"}).out, "1008\t191,191,191\n16\t170,60,40\n0\tOther Colors\n1024\tTOTAL\n");

    // Twelve colors, eleven of them once: ten rows, two pixels left over.
    write(pictureOf(32, 32, [](int x, int y) { return y == 0 && x < 11 ? makeColor(x + 1, 0, 0) : Sand; }), "many.bmp");
    const QStringList lines = census({"many.bmp"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "1013\t200,190,170");
    EXPECT_EQ(lines[1], "1\t11,0,0");  // equal counts: the larger color first
    EXPECT_EQ(lines[9], "1\t3,0,0");
    EXPECT_EQ(lines[10], "2\tOther Colors");
    EXPECT_EQ(lines[11], "1024\tTOTAL");
}

TEST_F(CensusTest, ATileOfASheetGivesItsRowsAndOneOutsideNamesTheSheetsSizeInTiles)
{
    // 70 x 40: tile 2,0 is 6 pixels wide and the rest of it grey, as a small picture's tile is.
    write(pictureOf(70, 40, [](int x, int y) { return x >= 64 && y < 8 ? Brick : Sand; }), "sheet.bmp");
    const ProcessRun run = census({"sheet.bmp", "--tile", "2,0"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "832\t191,191,191\n144\t200,190,170\n48\t170,60,40\n0\tOther Colors\n1024\tTOTAL\n");

    const ProcessRun outside = census({"sheet.bmp", "--tile", "0,2"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_EQ(outside.out, "");
    EXPECT_EQ(outside.err, "tintora: Cannot load \"sheet.bmp\": it has no tile at column 0, row 2: the picture is 3 x 2 tiles.\n");
}

TEST_F(CensusTest, SeveralFilesAreHeadedAndOneThatCannotBeReadIsNamed)
{
    write(pictureOf(32, 32, [](int, int) { return Brick; }), "a.bmp");
    write(pictureOf(32, 32, [](int, int) { return Sand; }), "b.bmp");
    const ProcessRun run = census({"a.bmp", "missing.bmp", "b.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "==> a.bmp <==\n1024\t170,60,40\n0\tOther Colors\n1024\tTOTAL\n"
                       "\n==> b.bmp <==\n1024\t200,190,170\n0\tOther Colors\n1024\tTOTAL\n");
    EXPECT_EQ(run.err, "tintora: Cannot load \"missing.bmp\": no such file.\n");
}

TEST_F(CensusTest, FormatPrintsTheRowsColorsAsAPaletteThatRecipeReadsBack)
{
    write(pictureOf(40, 40, [](int x, int y) { return x >= 32 ? 0 : (y < 10 ? Sand : Brick); }), "grass.v2.bmp");
    const ProcessRun gimp = census({"--format", "gpl", "grass.v2.bmp"});
    EXPECT_EQ(gimp.exitCode, 0) << gimp.err.toStdString();
    EXPECT_EQ(gimp.out, "GIMP Palette\nName: grass.v2\n#\n170 60 40\n200 190 170\n");
    const ProcessRun hex = census({"--format", "hex", "--all", "grass.v2.bmp"});
    EXPECT_EQ(hex.out, "aa3c28\nc8beaa\n000000\n");

    // Each palette reads back: the tile's two colors pair with the whole picture's first two.
    writeText(m_dir.filePath("tile.gpl"), gimp.out.toUtf8());
    writeText(m_dir.filePath("all.hex"), hex.out.toUtf8().replace("000000\n", ""));
    const ProcessRun recipe = runTintora({"recipe", "tile.gpl", "all.hex"}, m_dir.path());
    EXPECT_EQ(recipe.exitCode, 0) << recipe.err.toStdString();
    EXPECT_EQ(recipe.out, "tintora-recipe 1\n");

    const ProcessRun several = census({"--format", "gpl", "grass.v2.bmp", "grass.v2.bmp"});
    EXPECT_EQ(several.exitCode, 2);
    EXPECT_TRUE(several.err.startsWith("tintora: census --format gpl takes one file, but 2 were given\n"));
}

}  // namespace
}  // namespace tintora::test

namespace tintora::test {
namespace {

TEST_F(CensusTest, TransparentPixelsAreCountedApartFromTheColors)
{
    // A 40 x 40 sprite on a background of alpha 0 stored as 0,0,0; visible 0,0,0 pixels too.
    QImage sprite(40, 40, QImage::Format_ARGB32);
    sprite.fill(qRgba(0, 0, 0, 0));
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 40; ++x) {
            sprite.setPixel(x, y, x < 4 ? qRgba(0, 0, 0, 255) : qRgba(170, 60, 40, 128));
        }
    }
    ASSERT_TRUE(sprite.save(m_dir.filePath("sprite.png")));

    // The tile: 8 rows of 32, 4 of each row visible black.
    EXPECT_EQ(census({"sprite.png"}).out, "224\t170,60,40\n32\t0,0,0\n0\tOther Colors\n768\tTransparent\n1024\tTOTAL\n");
    EXPECT_EQ(census({"--all", "sprite.png"}).out,
              "288\t170,60,40\n32\t0,0,0\n0\tOther Colors\n1280\tTransparent\n1600\tTOTAL\n");
}

}  // namespace
}  // namespace tintora::test
