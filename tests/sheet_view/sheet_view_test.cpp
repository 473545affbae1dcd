// The sheet view driven as a user drives it: opened from the main window's commands, a tile
// picked and loaded, zoomed, the rules previewed and toggled, a picture dropped on it. What it
// shows is checked pixel by pixel against the picture and against recolor's output.

#include "main_window_fixture.h"

#include "bmp/bmp.h"
#include "cli/recolor_mode.h"
#include "pictures/picture_file.h"
#include "sheet_view/sheet_canvas.h"
#include "sheet_view/sheet_view.h"

#include "platform/text_box.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

namespace tintora::test {
namespace {

const ColorValue Grass = makeColor(40, 160, 40);
const ColorValue Dirt = makeColor(120, 80, 30);
const ColorValue Sky = makeColor(90, 150, 230);
const ColorValue Stone = makeColor(128, 128, 128);

// 600 x 500: tiles of a few colors that differ from tile to tile, and a stone speck in each.
QImage sheetPicture()
{
    return pictureOf(600, 500, [](int x, int y) {
        if ((x % 32) == 5 && (y % 32) == 9) {
            return Stone;
        }
        const int tile = x / 32 + y / 32;
        return (x + y) % 5 == 0 ? Dirt : tile % 3 == 0 ? Grass : tile % 3 == 1 ? Sky : makeColor(x / 3, y / 2, 77);
    });
}

class SheetViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writePicture(m_sheet, QStringLiteral("sheet.png"));
    }

    SheetView* view() const { return m_window->sheetView(); }
    SheetCanvas* canvas() const { return view()->canvas(); }

    // Opens the view through the menu command's action, as its shortcut does, and waits until it is drawn.
    void open(QAction* command)
    {
        command->trigger();
        ASSERT_NE(view(), nullptr) << m_messages.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view()));
    }

    // Where the picture's pixel lies in the viewport, at the canvas's zoom.
    QPoint viewportPointOf(QPoint pixel) const { return canvas()->pictureOrigin() + pixel * canvas()->zoom(); }

    // Pixels of the drawn viewport that differ from `expected`, leaving out the grid lines and the
    // two-pixel outlines inside each tile's edge.
    int mismatchesInSight(const QImage& expected)
    {
        const QImage drawn = canvas()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int zoom = canvas()->zoom();
        const QPoint origin = canvas()->pictureOrigin();
        const int tile = TileSize * zoom;
        int wrong = 0;
        int checked = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QPoint offset = QPoint(x, y) - origin;
                const QPoint pixel(offset.x() / zoom, offset.y() / zoom);
                const int inX = offset.x() % tile;
                const int inY = offset.y() % tile;
                if (!expected.rect().contains(pixel) || inX < 3 || inY < 3 || inX > tile - 3 || inY > tile - 3) {
                    continue;
                }
                ++checked;
                wrong += pixelOf(drawn, x, y) != pixelOf(expected, pixel.x(), pixel.y());
            }
        }
        const qint64 inSight = std::min<qint64>(qint64{drawn.width()} * drawn.height(),
                                                qint64{expected.width()} * expected.height() * zoom * zoom);
        EXPECT_GT(checked, inSight / 3);
        return wrong;
    }

    // The sheet as `tintora recolor` writes it with the rules the window would save.
    QImage recolored()
    {
        static int round = 0;
        const QString recipe = QStringLiteral("rules%1.tintora-recipe").arg(++round);
        const QString out = QStringLiteral("out%1").arg(round);
        if (!m_window->saveRulesNamed(recipe)) {
            ADD_FAILURE() << "no rules to save";
            return {};
        }
        RecolorRequest request;
        request.recipe = recipe;
        request.files = {QStringLiteral("sheet.png")};
        request.outputDir = out;
        EXPECT_EQ(runRecolor(request), 0);
        const PictureLoad written = loadPictureFile(out + QStringLiteral("/sheet.png"));
        EXPECT_TRUE(written.ok());
        return written.ok() ? *written : QImage();
    }

    // Row i takes a new color as the user types it.
    void retypeRow(int i, ColorValue color)
    {
        const ColorComponents c = splitColor(color);
        const ColorRow& row = m_window->row(i);
        retype(row.txtNewRed(), QString::number(c.red));
        retype(row.txtNewGreen(), QString::number(c.green));
        retype(row.txtNewBlue(), QString::number(c.blue));
    }

    // The pointer moved over the viewport with no button held, as the window system reports it.
    void hover(QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, at, canvas()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas()->viewport(), &event);
    }

    void ctrlWheel(int delta, QPoint at)
    {
        QWheelEvent event(at, canvas()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas()->viewport(), &event);
    }

    const QImage m_sheet = sheetPicture();
};

TEST_F(SheetViewTest, ChooseTileShowsTheLastLoadsWholePictureAndAClickLoadsATileAsTheLoadButtonWould)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    open(m_window->mnuChooseTile());
    EXPECT_EQ(view()->windowTitle(), QStringLiteral("Choose Tile \u2014 sheet.png"));
    EXPECT_FALSE(view()->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(canvas()->zoom(), 1);
    EXPECT_FALSE(view()->preview());
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
    EXPECT_EQ(canvas()->loadedTile(), TilePlace{});

    // The tile under the pointer is named; a click on it loads it.
    const QPoint at = viewportPointOf(QPoint(3 * 32 + 10, 2 * 32 + 20));
    hover(at);
    EXPECT_EQ(view()->lblTile()->text(), QStringLiteral("column 3, row 2"));
    EXPECT_EQ(canvas()->hoveredTile(), (TilePlace{3, 2}));
    QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, at);
    frmMain reference;
    ASSERT_TRUE(reference.loadTileNamed(QStringLiteral("sheet.png"), {3, 2}));
    EXPECT_EQ(snapshotOf(*m_window), snapshotOf(reference)) << differences(snapshotOf(*m_window), snapshotOf(reference)).join(' ').toStdString();
    EXPECT_EQ(tileOf(*m_window->picOutput()), tileOf(m_sheet.copy(96, 64, 32, 32)));
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(canvas()->loadedTile(), (TilePlace{3, 2}));

    // Away from it, the loaded tile keeps its outline inside its edge.
    ASSERT_EQ(view()->lblZoom()->text(), QStringLiteral("100%"));
    hover(viewportPointOf(QPoint(10, 10)));
    EXPECT_EQ(view()->lblTile()->text(), QStringLiteral("column 0, row 0"));
    const QImage drawn = canvas()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(viewportPointOf(QPoint(96 + 16, 64)) + QPoint(0, 1))), QColor(0, 160, 255));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    // Closed, the view lets its picture go; the command opens it again, the loaded tile outlined.
    closeThroughFrame(*view());
    EXPECT_TRUE(view()->pictureName().isEmpty());
    EXPECT_EQ(canvas()->sheet(), nullptr);
    open(m_window->mnuChooseTile());
    EXPECT_EQ(view()->pictureName(), QStringLiteral("sheet.png"));
    EXPECT_EQ(canvas()->loadedTile(), (TilePlace{3, 2}));
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
}

TEST_F(SheetViewTest, ATileRunningPastTheEdgeLoadsAsTheCommandLineLoadsIt)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    open(m_window->mnuChooseTile());
    canvas()->horizontalScrollBar()->setValue(canvas()->horizontalScrollBar()->maximum());
    canvas()->verticalScrollBar()->setValue(canvas()->verticalScrollBar()->maximum());
    QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, viewportPointOf(QPoint(599, 499)));
    frmMain reference;
    ASSERT_TRUE(reference.loadTileNamed(QStringLiteral("sheet.png"), {18, 15}));
    EXPECT_EQ(snapshotOf(*m_window), snapshotOf(reference));
    EXPECT_EQ(canvas()->loadedTile(), (TilePlace{18, 15}));
}

TEST_F(SheetViewTest, CtrlWheelAndCtrlPlusMinusZoomByWholeStepsKeepingThePixelUnderThePointer)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    open(m_window->mnuChooseTile());
    const QPoint pixel(201, 143);
    const QPoint at = viewportPointOf(pixel);
    for (const int expected : {2, 4, 8, 8}) {
        ctrlWheel(120, at);
        EXPECT_EQ(canvas()->zoom(), expected);
        EXPECT_EQ(canvas()->tileAt(at), (TilePlace{pixel.x() / 32, pixel.y() / 32}));
        EXPECT_EQ(view()->lblZoom()->text(), QStringLiteral("%1%").arg(expected * 100));
        EXPECT_EQ(mismatchesInSight(m_sheet), 0) << "zoom " << expected;
    }
    for (const int expected : {4, 2}) {
        pressKey(*view(), Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(canvas()->zoom(), expected);
    }
    pressKey(*view(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(canvas()->zoom(), 4);
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
    for (int i = 0; i < 4; ++i) {
        ctrlWheel(-120, at);
    }
    EXPECT_EQ(canvas()->zoom(), 1);
    // A plain wheel scrolls.
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
}

// Scrolled or zoomed under a pointer that does not move, the view names and outlines the tile
// now under it, the one a click loads; the keyboard zooms about the pointer too, and a zoom
// out keeps the very pixel under it, from either half of it, where the picture leaves room.
TEST_F(SheetViewTest, TheTileUnderThePointerFollowsTheScrollAndTheZoom)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    open(m_window->mnuChooseTile());
    const auto pixelUnder = [&](QPoint at) {
        const QPoint offset = at - canvas()->pictureOrigin();
        return QPoint(offset.x() / canvas()->zoom(), offset.y() / canvas()->zoom());
    };
    const auto named = [](std::optional<TilePlace> tile) {
        return tile ? QStringLiteral("column %1, row %2").arg(tile->column).arg(tile->row) : QString();
    };
    canvas()->setZoom(2);
    canvas()->verticalScrollBar()->setValue(0);
    const QPoint at(150, 120);
    hover(at);
    const std::optional<TilePlace> before = canvas()->hoveredTile();
    ASSERT_TRUE(before);
    canvas()->verticalScrollBar()->setValue(canvas()->verticalScrollBar()->value() + 128);
    EXPECT_NE(canvas()->hoveredTile(), before);
    EXPECT_EQ(canvas()->hoveredTile(), canvas()->tileAt(at));
    EXPECT_EQ(view()->lblTile()->text(), named(canvas()->tileAt(at)));

    const QPoint pixel = pixelUnder(at);
    pressKey(*view(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(canvas()->zoom(), 4);
    EXPECT_EQ(pixelUnder(at), pixel);
    EXPECT_EQ(canvas()->hoveredTile(), canvas()->tileAt(at));

    canvas()->setZoom(8);
    const QPoint far(223, 159);  // the last pixel of its tile both ways
    canvas()->horizontalScrollBar()->setValue(far.x() * 8 - 101);
    canvas()->verticalScrollBar()->setValue(far.y() * 8 - 83);
    for (const QPoint within : {QPoint(7, 7), QPoint(0, 0), QPoint(4, 3)}) {
        SCOPED_TRACE(within.x());
        canvas()->setZoom(8, viewportPointOf(far));
        const QPoint on = viewportPointOf(far) + within;
        hover(on);
        // At 400% the picture is still wider and taller than the view, so it can be kept.
        ctrlWheel(-120, on);
        ASSERT_EQ(canvas()->zoom(), 4);
        EXPECT_EQ(pixelUnder(on), far);
        EXPECT_EQ(canvas()->hoveredTile(), (TilePlace{far.x() / 32, far.y() / 32}));
        ctrlWheel(-120, on);
        EXPECT_EQ(canvas()->hoveredTile(), canvas()->tileAt(on));
    }
}

TEST_F(SheetViewTest, ThePreviewIsRecolorsOutputAndSpaceOrTheButtonTogglesIt)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    // Grass and Dirt swap, Stone becomes red: as the rows are, most used first.
    for (int i = 0; i < ColorRows; ++i) {
        const ColorValue old = m_window->row(i).oldColor();
        if (old == Grass) retypeRow(i, Dirt);
        if (old == Dirt) retypeRow(i, Grass);
        if (old == Stone) retypeRow(i, makeColor(255, 0, 0));
    }
    open(m_window->mnuPreviewPicture());
    EXPECT_EQ(view()->windowTitle(), QStringLiteral("Preview Whole Picture \u2014 sheet.png"));
    EXPECT_TRUE(view()->preview());
    const QImage after = recolored();
    ASSERT_NE(after, m_sheet);
    EXPECT_EQ(mismatchesInSight(after), 0);

    pressKey(*view(), Qt::Key_Space);
    EXPECT_FALSE(view()->preview());
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
    clickOn(view()->cmdBeforeAfter());
    EXPECT_TRUE(view()->preview());
    for (const int zoom : {2, 8}) {
        canvas()->setZoom(zoom);
        EXPECT_EQ(mismatchesInSight(after), 0) << "zoom " << zoom;
        pressKey(*view(), Qt::Key_Space);
        EXPECT_EQ(mismatchesInSight(m_sheet), 0) << "zoom " << zoom;
        pressKey(*view(), Qt::Key_Space);
    }
    canvas()->setZoom(1);

    // A row changed in the main window changes the preview; nothing is saved.
    const QStringList filesBefore = QDir::current().entryList(QDir::Files);
    for (int i = 0; i < ColorRows; ++i) {
        if (m_window->row(i).oldColor() == Grass) {
            retypeRow(i, makeColor(0, 0, 0));
        }
    }
    EXPECT_EQ(QDir::current().entryList(QDir::Files), filesBefore);
    const QImage later = recolored();
    ASSERT_NE(later, after);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mismatchesInSight(later) == 0; }));
}

TEST_F(SheetViewTest, TheOutlineOptionMarksEveryChangedPixelAndOnlyItsNeighbours)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    for (int i = 0; i < ColorRows; ++i) {
        if (m_window->row(i).oldColor() == Stone) {
            retypeRow(i, makeColor(255, 0, 0));
        }
    }
    open(m_window->mnuPreviewPicture());
    const QImage after = recolored();
    EXPECT_EQ(mismatchesInSight(after), 0);
    clickOn(view()->chkOutlineChanged());
    ASSERT_TRUE(view()->chkOutlineChanged()->isChecked());
    // Each stone speck at (5, 9) of a tile is ringed: its four neighbours are drawn in black or white.
    const QImage drawn = canvas()->viewport()->grab().toImage();
    for (const QPoint neighbour : {QPoint(4, 9), QPoint(6, 9), QPoint(5, 8), QPoint(5, 10)}) {
        const QColor shown(drawn.pixel(viewportPointOf(QPoint(64, 32) + neighbour)));
        EXPECT_TRUE(shown == QColor(Qt::black) || shown == QColor(Qt::white)) << neighbour.x() << "," << neighbour.y();
    }
    EXPECT_EQ(QColor(drawn.pixel(viewportPointOf(QPoint(64 + 5, 32 + 9)))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(drawn.pixel(viewportPointOf(QPoint(64 + 8, 32 + 12)))), QColor(after.pixel(72, 44)));
}

TEST_F(SheetViewTest, BeforeAnyLoadThePictureIsChosenWithAFileDialog)
{
    std::optional<QString> answer;
    QList<FileDialogRequest> asked;
    const FileDialogGuard dialog([&](const FileDialogRequest& request) {
        asked << request;
        return answer;
    });
    const WindowSnapshot before = snapshotOf(*m_window);
    m_window->mnuChooseTile()->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().title, QStringLiteral("Choose Tile"));
    EXPECT_EQ(view(), nullptr);

    answer = QStringLiteral("sheet.png");
    open(m_window->mnuPreviewPicture());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(view()->pictureName(), QStringLiteral("sheet.png"));
    // No rules before a load: the preview is the picture itself.
    EXPECT_EQ(mismatchesInSight(m_sheet), 0);
    EXPECT_EQ(snapshotOf(*m_window), before);

    // A picture that cannot be read is reported, and the view keeps what it shows.
    QFile broken(QStringLiteral("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n and nothing more");
    broken.close();
    answer = QStringLiteral("broken.png");
    EXPECT_FALSE(view()->openPicture(*answer));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.front().startsWith(QStringLiteral("Preview Whole Picture: Cannot load \"broken.png\": ")))
        << m_messages.front().toStdString();
    EXPECT_EQ(view()->pictureName(), QStringLiteral("sheet.png"));
}

TEST_F(SheetViewTest, APictureDroppedOnTheViewOpensThere)
{
    ASSERT_TRUE(m_window->loadTileNamed(QStringLiteral("sheet.png")));
    open(m_window->mnuChooseTile());
    const QImage other = pictureOf(90, 40, [](int x, int y) { return makeColor(x, y, 200); });
    writePicture(other, QStringLiteral("other.bmp"));
    const WindowSnapshot before = snapshotOf(*m_window);
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("other.bmp")))});
    const DropOutcome outcome = dragAndDrop(canvas()->viewport(), *data);
    EXPECT_TRUE(outcome.entered);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_TRUE(view()->pictureName().endsWith(QStringLiteral("other.bmp")));
    EXPECT_EQ(mismatchesInSight(other), 0);
    EXPECT_EQ(snapshotOf(*m_window), before);
    // The loaded tile is of the other picture, so nothing here is outlined as loaded.
    EXPECT_EQ(canvas()->loadedTile(), std::nullopt);
}

}  // namespace
}  // namespace tintora::test

namespace tintora::test {
namespace {

TEST_F(SheetViewTest, ATileOfASheetPastTheTileLoadersBoundLoadsFromTheView)
{
    // 8192 x 4097: one row past what the tile loader reads with Qt's default allocation limit.
    const auto color = [](int x, int y) { return makeColor(x & 0xff, y & 0xff, ((x / 32) * 3 + (y / 32)) & 0xff); };
    test::writeBytes(QStringLiteral("big.bmp"), encodeBmp24(pictureOf(8192, 4097, color)));
    ASSERT_FALSE(loadPictureTile(QStringLiteral("big.bmp"), {201, 101}).ok());  // past its file or pixel bound
    const FileDialogGuard dialog([](const FileDialogRequest&) { return std::optional<QString>(QStringLiteral("big.bmp")); });
    open(m_window->mnuChooseTile());
    ASSERT_EQ(view()->pictureName(), QStringLiteral("big.bmp"));
    canvas()->horizontalScrollBar()->setValue(200 * 32);
    canvas()->verticalScrollBar()->setValue(100 * 32);
    QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, viewportPointOf(QPoint(201 * 32 + 3, 101 * 32 + 3)));
    EXPECT_EQ(tileOf(*m_window->picOutput()), tileOf(pictureOf(32, 32, [&](int x, int y) { return color(201 * 32 + x, 101 * 32 + y); })));
    EXPECT_EQ(canvas()->loadedTile(), (TilePlace{201, 101}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

}  // namespace
}  // namespace tintora::test
