// `tintora FILE`: the window starts with FILE loaded as the Load button loads it.

#include "main_window_fixture.h"

#include "app/window_start.h"
#include "platform/picture_surface.h"

#include <QTest>

namespace tintora::test {
namespace {

// The window the program starts with, with its file, beside one started without a file.
class WindowStartTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        delete m_started;
        MainWindowTest::TearDown();
    }

    QPointer<frmMain> m_started;
};

TEST_F(WindowStartTest, AFileArgumentIsLoadedIntoTheWindow)
{
    const QImage picture = pictureOf(32, 32, [](int x, int y) { return makeColor(8 * x, 8 * y, x == y ? 255 : 0); });
    writePicture(picture, QStringLiteral("tile.bmp"));
    m_started = startWindow(QStringLiteral("tile.bmp"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    // What the Load button would have made of the same name.
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("tile.bmp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileOf(*m_started->picOutput()) == tileOf(picture); }));
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window)) << differences(snapshotOf(*m_started), snapshotOf(*m_window)).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(WindowStartTest, AFileThatCannotBeLoadedIsReportedAndTheWindowStaysAsItOpens)
{
    m_started = startWindow(QStringLiteral("missing.bmp"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.size() == 1; })) << m_messages.size();
    EXPECT_EQ(m_messages.front(), QStringLiteral("Load Tile: Cannot load \"missing.bmp\": no such file."));
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window));
}

TEST_F(WindowStartTest, ATileArgumentLoadsThatTileOfTheSheet)
{
    // 80 x 64: tile 2,1 runs 16 pixels past the right edge, which shows grey as a small picture does.
    const QImage sheet = pictureOf(80, 64, [](int x, int y) { return makeColor(3 * x, 4 * y, (x / 32) * 60 + (y / 32) * 20); });
    writePicture(sheet, QStringLiteral("sheet.png"));
    writePicture(sheet.copy(64, 32, 16, 32), QStringLiteral("piece.bmp"));
    m_started = startWindow(QStringLiteral("sheet.png"), TilePlace{2, 1});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    // The same as loading the cut-out piece: same census, same views.
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("piece.bmp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileOf(*m_started->picOutput()) == tileOf(*m_window->picOutput()); }));
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window)) << differences(snapshotOf(*m_started), snapshotOf(*m_window)).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(WindowStartTest, ATileOutsideThePictureIsReportedAndTheWindowStaysAsItOpens)
{
    writePicture(pictureOf(80, 64, [](int, int) { return makeColor(1, 2, 3); }), QStringLiteral("sheet.bmp"));
    m_started = startWindow(QStringLiteral("sheet.bmp"), TilePlace{3, 0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_messages.size() == 1; }));
    EXPECT_EQ(m_messages.front(),
              QStringLiteral("Load Tile: Cannot load \"sheet.bmp\": it has no tile at column 3, row 0: the picture is 3 x 2 tiles."));
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window));
}

TEST_F(WindowStartTest, NoFileGivesTheOpeningWindow)
{
    m_started = startWindow(std::nullopt);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    QTest::qWait(20);
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window));
    EXPECT_TRUE(m_messages.isEmpty());
}

}  // namespace
}  // namespace tintora::test
