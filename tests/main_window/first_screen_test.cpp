// The first screen, pixel for pixel as recorded (first_screen.png): start-up work may be cut,
// what the window shows before the first load may not change. The grab is what reached the
// screen (the backing store offscreen, the window's pixels on X), not a fresh rendering;
// both show the same pixels.

#include "main_window_fixture.h"

#include "support/test_support.h"

#include "main_window/color_row.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace tintora::test {
namespace {

// A fresh window as a user first sees it, the pointer elsewhere (an earlier test may have
// left it over a button, which would show hovered).
QImage shownFirstScreen(ControlsMade made = ControlsMade::AtOnce)
{
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    QCoreApplication::processEvents();
    auto* window = new frmMain(made);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    delete window;
    return shown;
}

void expectAsRecorded(const QImage& shown, const QString& keptName)
{
    const QString path = QStringLiteral(TINTORA_FIRST_SCREEN);
    const QImage recorded = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QString kept = QDir::temp().filePath(keptName);
    if (recorded.size() != shown.size()) {
        shown.save(kept);
        FAIL() << path.toStdString() << " is missing or of another size; the grab is kept as " << kept.toStdString();
    }
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != recorded.pixel(x, y) && differing++ == 0) {
                first = {x, y};
            }
        }
    }
    if (differing > 0) {
        shown.save(kept);
        ADD_FAILURE() << differing << " pixels differ from " << path.toStdString() << ", the first at " << first.x()
                      << "," << first.y() << "; the grab is kept as " << kept.toStdString();
    }
}

TEST(FirstScreen, IsAsRecorded)
{
    expectAsRecorded(shownFirstScreen(), QStringLiteral("shown_first_screen_offscreen.png"));
}

// The help panel is opaque to Qt, so the grid beneath it costs nothing until the first load.
TEST(FirstScreen, PaintsNothingBeneathTheHelpPanel)
{
    class PaintCounter : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return QObject::eventFilter(watched, event);
        }
    };
    auto* window = new frmMain;
    PaintCounter counter;
    const std::initializer_list<QWidget*> beneathPanel{window->row(0).chkColor(), window->row(3).txtOldRed(),
                                                       window->row(9).cmdOK(), window->picOldTiles(),
                                                       window->lblOldTiles()};
    for (QWidget* beneath : beneathPanel) {
        beneath->installEventFilter(&counter);
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    delete window;
}

TEST(X11FirstScreen, IsAsRecorded)
{
    if (!x11Available()) {
        GTEST_SKIP() << "no X server";
    }
    expectAsRecorded(shownFirstScreen(), QStringLiteral("shown_first_screen_x11.png"));
}

// As the program starts it: the first frame before the controls beneath the panel exist.
TEST(FirstScreen, IsAsRecordedWithTheRestMadeAfterIt)
{
    expectAsRecorded(shownFirstScreen(ControlsMade::AfterFirstFrame),
                     QStringLiteral("shown_first_screen_offscreen_after.png"));
}

TEST(X11FirstScreen, IsAsRecordedWithTheRestMadeAfterIt)
{
    if (!x11Available()) {
        GTEST_SKIP() << "no X server";
    }
    expectAsRecorded(shownFirstScreen(ControlsMade::AfterFirstFrame), QStringLiteral("shown_first_screen_x11_after.png"));
}

}  // namespace
}  // namespace tintora::test
