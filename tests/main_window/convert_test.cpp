// Previewing typed colors and converting the loaded tile.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QTest>

namespace tintora::test {
namespace {

// The tests address these colors by row: with the counts landscape gives them, sky is row 0, leaf
// row 1 and earth row 2.
const ColorValue Sky = makeColor(100, 150, 250);
const ColorValue Leaf = makeColor(20, 200, 40);
const ColorValue Earth = makeColor(120, 60, 10);

// Sky above, leaf in the middle, earth below: three rows with counts 512, 320, 192.
ColorValue landscape(int, int y)
{
    return y < 16 ? Sky : (y < 26 ? Leaf : Earth);
}

// Each pixel of the tile with its color replaced as the map says.
Tile recolored(const Tile& tile, const std::map<ColorValue, ColorValue>& changes)
{
    Tile out = tile;
    for (ColorValue& c : out.colors) {
        // Each pixel is looked up once, by its original color, so changes never chain: with sky to
        // leaf and leaf to sky, a sky pixel becomes leaf and stays so.
        if (auto it = changes.find(c); it != changes.end()) {
            c = it->second;
        }
    }
    return out;
}

// Cuts one tile out of a block view, k counting across and m down. Copy k = 1, m = 2 starts at
// pixel (32, 64).
Tile blockCopy(const PictureSurface& view, int k, int m)
{
    const QImage image = view.surfaceImage();
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = pixelOf(image, 32 * k + x, 32 * m + y);
        }
    }
    return tile;
}

class ConvertTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_picture = pictureOf(32, 32, landscape);
        loadPicture(m_picture);
        // Taken from the source picture, not from the window, so a wrong load cannot also spoil
        // the expected tile.
        m_loaded = tileOf(m_picture);
    }

    // Sets the texts directly, without going through the keyboard as focusAndRetype is used for
    // below. It presses no OK, so the swatch is not asked to follow.
    void setNewColor(int row, const char* red, const char* green, const char* blue)
    {
        m_window->row(row).txtNewRed()->setText(QLatin1String(red));
        m_window->row(row).txtNewGreen()->setText(QLatin1String(green));
        m_window->row(row).txtNewBlue()->setText(QLatin1String(blue));
    }

    void convert() { clickOn(m_window->cmdConvert()); }

    // picOutput and every copy of picNewTiles hold tile; picOldTiles still holds the loaded one.
    void expectShown(const Tile& tile)
    {
        EXPECT_EQ(tileOf(*m_window->picOutput()), tile);
        EXPECT_EQ(m_window->picOutput()->surfaceImage().size(), QSize(32, 32));
        for (int k = 0; k < 8; ++k) {
            for (int m = 0; m < 8; ++m) {
                EXPECT_EQ(blockCopy(*m_window->picNewTiles(), k, m), tile) << k << "," << m;
                EXPECT_EQ(blockCopy(*m_window->picOldTiles(), k, m), m_loaded) << k << "," << m;
            }
        }
    }

    QImage m_picture;
    Tile m_loaded;
};

TEST_F(ConvertTest, ConvertingRightAfterALoadShowsTheLoadedTile)
{
    convert();
    expectShown(m_loaded);
}

TEST_F(ConvertTest, SwappingTwoRowsExchangesTheirColors)
{
    setNewColor(0, "20", "200", "40");   // sky becomes leaf
    setNewColor(1, "100", "150", "250"); // leaf becomes sky
    convert();
    // Applying the rows one after the other to the same pixels would turn sky to leaf and then all
    // leaf to sky, losing one color. The expected tile holds both.
    expectShown(recolored(m_loaded, {{Sky, Leaf}, {Leaf, Sky}}));
}

TEST_F(ConvertTest, ConversionsStartAgainFromTheLoadedTile)
{
    setNewColor(2, "1", "1", "1");
    convert();
    convert();
    expectShown(recolored(m_loaded, {{Earth, makeColor(1, 1, 1)}}));

    // Unchecking the row brings the color back where the last conversion had changed it.
    clickOn(m_window->row(2).chkColor());
    ASSERT_EQ(m_window->row(2).chkColor()->value(), 0);
    // The last output holds (1, 1, 1) where earth was. With row 2 unchecked nothing would turn
    // that back, so earth can return only if the conversion starts from the loaded tile.
    convert();
    expectShown(m_loaded);
}

TEST_F(ConvertTest, LaterCheckedRowOfTheSameOldColorWins)
{
    // Row 1 made to claim the sky's old color too: the later row paints over the earlier one.
    m_window->row(1).txtOldRed()->setText(QStringLiteral("100"));
    m_window->row(1).txtOldGreen()->setText(QStringLiteral("150"));
    m_window->row(1).txtOldBlue()->setText(QStringLiteral("250"));
    setNewColor(0, "9", "9", "9");
    setNewColor(1, "7", "7", "7");
    convert();
    // Leaf pixels stay as loaded, because row 1 no longer names leaf as its old color and no other
    // row does.
    expectShown(recolored(m_loaded, {{Sky, makeColor(7, 7, 7)}}));
}

TEST_F(ConvertTest, TypedColorIsUsedWithoutOkAndTheSwatchKeepsItsPreview)
{
    // Taken before typing, so the comparison at the end shows that neither the typing nor the
    // conversion repaints the swatch.
    const QImage swatchBefore = m_window->row(1).picNewColor()->surfaceImage();
    focusAndRetype(m_window->row(1).txtNewRed(), QStringLiteral("1"));
    focusAndRetype(m_window->row(1).txtNewGreen(), QStringLiteral("2"));
    focusAndRetype(m_window->row(1).txtNewBlue(), QStringLiteral("3"));
    ASSERT_EQ(m_window->row(1).txtNewBlue()->text(), "3");
    convert();
    expectShown(recolored(m_loaded, {{Leaf, makeColor(1, 2, 3)}}));
    EXPECT_EQ(m_window->row(1).picNewColor()->surfaceImage(), swatchBefore);
}

TEST_F(ConvertTest, TypedComponentsAreReadLeniently)
{
    // Blanks around a number and leading zeros are ignored, values are held to 0 to 255, and text
    // that is no number counts as 0. So "999", "-99", "abc" gives (255, 0, 0).
    const struct {
        const char* red;
        const char* green;
        const char* blue;
        ColorValue expected;
    } cases[] = {
        {" 12", "0", "255", makeColor(12, 0, 255)},
        {"12 ", " 0 ", "255", makeColor(12, 0, 255)},
        {"999", "-99", "abc", makeColor(255, 0, 0)},
        {"", "7", "x1", makeColor(0, 7, 0)},
        {"007", "05", "x", makeColor(7, 5, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.red) + "|" + c.green + "|" + c.blue);
        focusAndRetype(m_window->row(0).txtNewRed(), QLatin1String(c.red));
        focusAndRetype(m_window->row(0).txtNewGreen(), QLatin1String(c.green));
        focusAndRetype(m_window->row(0).txtNewBlue(), QLatin1String(c.blue));
        // The box must keep the text exactly as typed, "999" or " 12" included; the leniency lies
        // in the reading, not in a rewrite of the box.
        ASSERT_EQ(m_window->row(0).txtNewRed()->text(), QLatin1String(c.red));

        const QImage oldSwatch = m_window->row(0).picOldColor()->surfaceImage();
        clickOn(m_window->row(0).cmdOK());
        const QImage swatch = m_window->row(0).picNewColor()->surfaceImage();
        ASSERT_EQ(swatch.size(), QSize(14, 14));
        for (int x = 0; x < 14; ++x) {
            for (int y = 0; y < 14; ++y) {
                ASSERT_EQ(pixelOf(swatch, x, y), c.expected) << x << "," << y;
            }
        }
        EXPECT_EQ(m_window->row(0).picOldColor()->surfaceImage(), oldSwatch);
        EXPECT_EQ(m_window->row(0).chkColor()->value(), 1);

        convert();
        // The cases share one window without a reload. That works because every conversion starts
        // from the loaded tile, where row 0's old color is still sky.
        expectShown(recolored(m_loaded, {{Sky, c.expected}}));
    }
}

TEST_F(ConvertTest, OkTouchesNeitherTheViewsNorTheOtherRows)
{
    setNewColor(2, "0", "0", "0");
    const WindowSnapshot before = snapshotOf(*m_window);
    clickOn(m_window->row(2).cmdOK());
    WindowSnapshot after = snapshotOf(*m_window);
    // take removes the one swatch that should differ from the later snapshot while comparing it.
    // With the same entry removed from the earlier one, the last check demands that everything
    // else is equal.
    EXPECT_NE(after.images.take(QStringLiteral("picNewColor_2")), before.images.value(QStringLiteral("picNewColor_2")));
    WindowSnapshot expected = before;
    expected.images.remove(QStringLiteral("picNewColor_2"));
    EXPECT_EQ(after, expected) << differences(expected, after).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tintora::test
