// Loading tiles: the block views, the rows and totals, cancels and unreadable files.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

namespace tintora::test {
namespace {

struct Counted {
    ColorValue color;
    int count;
};

// The census by plain counting: most used first, larger color first on equal counts.
std::vector<Counted> countColors(const Tile& tile)
{
    std::map<ColorValue, int> counts;
    for (ColorValue c : tile.colors) {
        ++counts[c];
    }
    std::vector<Counted> sorted;
    for (auto [color, count] : counts) {
        sorted.push_back({color, count});
    }
    // The map holds each color once, so no two entries tie on both count and color and the order
    // is settled, though std::sort isn't stable. In ties.bmp blues 0 and 20 fill four columns, 128
    // pixels each, and the other eight three, 96 each; inside either group the larger color comes
    // first.
    std::sort(sorted.begin(), sorted.end(), [](const Counted& a, const Counted& b) {
        return a.count != b.count ? a.count > b.count : a.color > b.color;
    });
    return sorted;
}

QString text(int n)
{
    return QString::number(n);
}

// Every block pixel holds the tile pixel at its place modulo 32.
void expectBlockOf(const PictureSurface& view, const Tile& tile)
{
    const QImage image = view.surfaceImage();
    ASSERT_EQ(image.size(), QSize(256, 256));
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // 256 pixels take eight copies of the tile each way: view pixel (40, 70) has to equal
            // tile pixel (8, 6). The first difference ends the check, so a wrong view gives one
            // message rather than thousands.
            if (pixelOf(image, x, y) != tile.at(x % 32, y % 32)) {
                FAIL() << view.objectName().toStdString() << " differs at " << x << "," << y;
            }
        }
    }
}

class LoadTest : public MainWindowTest {
protected:
    // The whole window after a load of a picture whose top-left 32x32 (grey beyond) is tile.
    void expectLoaded(const Tile& tile)
    {
        EXPECT_TRUE(m_window->txtIntro()->isHidden());
        for (QWidget* shown : std::initializer_list<QWidget*>{m_window->cmdConvert(), m_window->lblWarning(),
                                                              m_window->cmdSave(), m_window->picOutput(),
                                                              m_window->lblNewTiles(), m_window->picNewTiles()}) {
            EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
        }
        EXPECT_EQ(tileOf(*m_window->picOutput()), tile);
        expectBlockOf(*m_window->picOldTiles(), tile);
        expectBlockOf(*m_window->picNewTiles(), tile);

        const std::vector<Counted> counted = countColors(tile);
        int others = 0;
        // Colors beyond the rows are summed up into one number; with ColorRows colors or fewer the
        // loop never runs and 0 is expected. For many.bmp, 1024 colors of one pixel each, ten rows
        // leave 1014.
        for (std::size_t i = ColorRows; i < counted.size(); ++i) {
            others += counted[i].count;
        }
        for (int i = 0; i < ColorRows; ++i) {
            SCOPED_TRACE(i);
            if (static_cast<std::size_t>(i) < counted.size()) {
                expectFilledRow(i, counted[static_cast<std::size_t>(i)]);
            } else {
                expectEmptyRow(i);
            }
        }
        EXPECT_EQ(m_window->txtFreqOthers()->text(), text(others));
        // The total is 32 x 32 for every picture, as the part of the tile a small picture leaves
        // free counts as grey pixels.
        EXPECT_EQ(m_window->txtFreqTotal()->text(), "1024");
    }

    // Right after a load the new color equals the old one, so both sets of boxes and both swatches
    // are held against the one counted color.
    void expectFilledRow(int i, const Counted& row)
    {
        const ColorRow& shown = m_window->row(i);
        const ColorComponents parts = splitColor(row.color);
        EXPECT_EQ(shown.txtFreq()->text(), text(row.count));
        EXPECT_EQ(shown.chkColor()->value(), 1);
        EXPECT_TRUE(shown.chkColor()->isEnabled());
        for (TextBox* red : {shown.txtOldRed(), shown.txtNewRed()}) {
            EXPECT_EQ(red->text(), text(parts.red));
        }
        for (TextBox* green : {shown.txtOldGreen(), shown.txtNewGreen()}) {
            EXPECT_EQ(green->text(), text(parts.green));
        }
        for (TextBox* blue : {shown.txtOldBlue(), shown.txtNewBlue()}) {
            EXPECT_EQ(blue->text(), text(parts.blue));
        }
        for (TextBox* box : {shown.txtNewRed(), shown.txtNewGreen(), shown.txtNewBlue()}) {
            EXPECT_TRUE(box->isEnabled());
        }
        EXPECT_TRUE(allPixels(shown.picOldColor()->surfaceImage(), row.color));
        EXPECT_TRUE(allPixels(shown.picNewColor()->surfaceImage(), row.color));
        EXPECT_TRUE(shown.cmdOK()->isEnabled());
    }

    // A row without a color shows empty boxes, not the 0 of the opening window, and its check box,
    // new boxes and OK button are disabled.
    void expectEmptyRow(int i)
    {
        const ColorRow& shown = m_window->row(i);
        EXPECT_EQ(shown.txtFreq()->text(), "");
        EXPECT_EQ(shown.chkColor()->value(), 0);
        EXPECT_FALSE(shown.chkColor()->isEnabled());
        for (TextBox* box : {shown.txtOldRed(), shown.txtOldGreen(), shown.txtOldBlue(),
                             shown.txtNewRed(), shown.txtNewGreen(), shown.txtNewBlue()}) {
            EXPECT_EQ(box->text(), "");
        }
        for (TextBox* box : {shown.txtNewRed(), shown.txtNewGreen(), shown.txtNewBlue()}) {
            EXPECT_FALSE(box->isEnabled());
        }
        EXPECT_EQ(shown.picOldColor()->surfaceImage(), m_emptySwatch);
        EXPECT_EQ(shown.picNewColor()->surfaceImage(), m_emptySwatch);
        EXPECT_FALSE(shown.cmdOK()->isEnabled());
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Taken before any load, while the swatch is still empty. The base SetUp has to come
        // first, since m_window is used here.
        m_emptySwatch = m_window->row(0).picOldColor()->surfaceImage();
    }

    QImage m_emptySwatch;
};

// Colors with distinct counts: color k covers the slots from k(k+1)/2 on, so counts rise with k.
ColorValue stripe(int x, int y, int colors)
{
    const int slot = 32 * x + y;
    int k = 0;
    // For 3 colors the shares are 1, 2 and 3 sixths of 1024: k moves on at slot 170 and at 512,
    // which gives 170, 342 and 512 pixels, so the last color lands in row 0. The test on k + 1
    // keeps k below colors.
    while (k + 1 < colors && slot >= (k + 1) * (k + 2) / 2 * 1024 / (colors * (colors + 1) / 2)) {
        ++k;
    }
    // Red reaches 245 at k = 12 and would pass 255 at 13, so up to 13 colors can be asked for.
    // Blue passes 255 from k = 7 on and wraps: 280 becomes 24.
    return makeColor(20 * k + 5, 255 - 17 * k, (40 * k) % 256);
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    std::function<ColorValue(int, int)> color;
    const char* file;
};

TEST_F(LoadTest, PicturesFillTheViewsRowsAndTotals)
{
    // The factor 16411 keeps the 1024 colors apart: slot 1022 gives 16772042, and only slot 1023
    // passes 16777216 and wraps to 11237, which no other slot has. All cases run in one window, so
    // each load also has to clear away what the one before it left.
    const PictureCase cases[] = {
        {"one color", 32, 32, [](int, int) { return makeColor(5, 0, 255); }, "one.bmp"},
        {"ten colors", 32, 32, [](int x, int y) { return stripe(x, y, 10); }, "ten.bmp"},
        {"eleven colors", 32, 32, [](int x, int y) { return stripe(x, y, 11); }, "eleven.bmp"},
        {"equal counts", 32, 32, [](int x, int) { return makeColor(0, 0, x % 10 * 20); }, "ties.bmp"},
        {"every pixel its own color", 32, 32, [](int x, int y) { return (32 * x + y) * 16411 % 16777216; }, "many.bmp"},
        {"smaller than a tile", 20, 10, [](int x, int y) { return makeColor(x * 12, y * 25, 7); }, "small.bmp"},
        {"larger than a tile", 40, 50, [](int x, int y) { return makeColor(x * 6, 100, y * 5); }, "large.bmp"},
        {"a PNG picture", 32, 32, [](int x, int y) { return stripe(x, y, 3); }, "three.png"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = pictureOf(c.width, c.height, c.color);
        loadPicture(picture, QLatin1String(c.file));
        Tile expected;
        for (int x = 0; x < TileSize; ++x) {
            for (int y = 0; y < TileSize; ++y) {
                // The 20 by 10 picture covers 200 pixels, so the other 824 are expected grey and
                // are counted too; of the 40 by 50 one only the top-left 32 by 32 is used.
                expected.at(x, y) = (x < c.width && y < c.height) ? c.color(x, y) : GreyBackground;
            }
        }
        expectLoaded(expected);
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(LoadTest, LoadsThroughTheDialogUnderTheNameGivenThere)
{
    writePicture(pictureOf(32, 32, [](int x, int y) { return stripe(x, y, 4); }), QStringLiteral("tile.bmp"));
    const auto answered = confirmLoadDialog(QStringLiteral("tile.bmp"));
    clickOn(m_window->cmdLoad());
    EXPECT_TRUE(answered.ran());
    expectLoaded(tileOf(pictureOf(32, 32, [](int x, int y) { return stripe(x, y, 4); })));
}

TEST_F(LoadTest, SecondLoadWithFewerColorsEmptiesTheRowsBeyond)
{
    loadPicture(pictureOf(32, 32, [](int x, int y) { return stripe(x, y, 11); }), QStringLiteral("first.bmp"));
    // Typed colors of the first tile are lost too.
    m_window->row(1).txtNewRed()->setText(QStringLiteral("9"));
    // Columns 0 to 7 give 256 pixels of (1, 2, 3) and the rest 768 of (4, 5, 6), so the latter
    // fills row 0 and the 9 typed into row 1 has to turn into 1; the rows after that go empty.
    const QImage second = pictureOf(32, 32, [](int x, int) { return x < 8 ? makeColor(1, 2, 3) : makeColor(4, 5, 6); });
    loadPicture(second, QStringLiteral("second.bmp"));
    expectLoaded(tileOf(second));
}

TEST_F(LoadTest, CancelledLoadChangesNothingBeforeOrAfterAFirstLoad)
{
    // The first round runs with the help panel still up. The load at its end hides the panel, so
    // the second round cancels over a filled window.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const WindowSnapshot before = snapshotOf(*m_window);
        const auto answered = cancelDialog(QStringLiteral("frmLoad"));
        clickOn(m_window->cmdLoad());
        // Without this a dialog that never came up would pass as a cancelled one, since the window
        // stays unchanged either way.
        EXPECT_TRUE(answered.ran());
        const WindowSnapshot after = snapshotOf(*m_window);
        EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m_window->txtIntro()->isHidden(), round == 1);
        loadPicture(pictureOf(32, 32, [](int x, int y) { return stripe(x, y, 6); }));
    }
}

TEST_F(LoadTest, DialogClosedThroughItsFrameLoadsNothing)
{
    writePicture(pictureOf(32, 32, [](int, int) { return 77; }), QStringLiteral("tile.bmp"));
    const WindowSnapshot before = snapshotOf(*m_window);
    const auto answered = answerNextDialog(QStringLiteral("frmLoad"), [](QWidget& dialog) {
        auto* box = dialog.findChild<TextBox*>(QStringLiteral("txtFilName"));
        // The name of a readable picture is typed in first, so only the way the dialog was closed
        // can keep it from loading.
        box->setText(QStringLiteral("tile.bmp"));
        dialog.close();
    });
    clickOn(m_window->cmdLoad());
    EXPECT_TRUE(answered.ran());
    EXPECT_EQ(snapshotOf(*m_window), before);
}

TEST_F(LoadTest, UnreadableFileIsReportedAndLeavesEverythingAsItWas)
{
    QDir().mkdir(QStringLiteral("folder.bmp"));
    QFile text(QStringLiteral("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words, no picture\n");
    text.close();
    writePicture(pictureOf(32, 32, [](int, int) { return 1234; }), QStringLiteral("whole.bmp"));
    QFile whole(QStringLiteral("whole.bmp"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile damaged(QStringLiteral("damaged.bmp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Forty bytes end within the BMP's headers, which take 14 and 40 bytes, so no pixel is left in
    // the file.
    damaged.write(whole.read(40));
    damaged.close();

    const char* names[] = {"missing.bmp", "(Select file below)", "", "folder.bmp", "notes.bmp", "damaged.bmp"};
    for (int round = 0; round < 2; ++round) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + (round == 0 ? " before a load" : " after a load"));
            m_messages.clear();
            const WindowSnapshot before = snapshotOf(*m_window);
            EXPECT_FALSE(m_window->loadTileNamed(QLatin1String(name)));
            const WindowSnapshot after = snapshotOf(*m_window);
            EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(m_messages.size(), 1);
            EXPECT_TRUE(m_messages[0].startsWith(QLatin1String("Load Tile: "))) << m_messages[0].toStdString();
            EXPECT_TRUE(m_messages[0].contains(QLatin1String(name))) << m_messages[0].toStdString();
        }
        // Twelve colors fill the rows and the count of the others, so in the second round a failed
        // load has a full window it could spoil.
        loadPicture(pictureOf(32, 32, [](int x, int y) { return stripe(x, y, 12); }));
    }
}

TEST_F(LoadTest, OkWithoutChoosingAFileReportsThePlaceholderName)
{
    const WindowSnapshot before = snapshotOf(*m_window);
    const auto answered = answerNextDialog(QStringLiteral("frmLoad"), [](QWidget& dialog) {
        // Searched from the dialog, as the main window has a cmdLoad too. No file was picked, so
        // the name box still holds its placeholder, which is tried as a file name and reported
        // like any other.
        clickOn(dialog.findChild<Button*>(QStringLiteral("cmdLoad")));
    });
    clickOn(m_window->cmdLoad());
    EXPECT_TRUE(answered.ran());
    EXPECT_EQ(snapshotOf(*m_window), before);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QLatin1String("(Select file below)"))) << m_messages[0].toStdString();
}

}  // namespace
}  // namespace tintora::test
