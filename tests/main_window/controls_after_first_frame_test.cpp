// The program's start makes the controls the first frame shows, and the rest once that frame is
// on the screen: from the first input on, the window is the one made at once.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/check_box.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace tintora::test {
namespace {

QStringList namesOf(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets) {
        names << widget->objectName();
    }
    return names;
}

// The controls in stacking order, bottom first.
QStringList stackOf(const frmMain& window)
{
    return namesOf(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// The controls Tab can reach, in the order the focus chain meets them from the first check box.
QStringList tabChainOf(frmMain& window)
{
    QList<QWidget*> met;
    QWidget* first = window.row(0).chkColor();
    QWidget* at = first;
    do {
        if (at->parentWidget() == &window && (at->focusPolicy() & Qt::TabFocus)) {
            met << at;
        }
        at = at->nextInFocusChain();
    } while (at != first);
    return namesOf(met);
}

class ControlsAfterFirstFrameTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        delete m_started;
        MainWindowTest::TearDown();
    }

    std::size_t madeControls() const
    {
        return static_cast<std::size_t>(m_started->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }

    QPointer<frmMain> m_started = new frmMain(ControlsMade::AfterFirstFrame);
};

TEST_F(ControlsAfterFirstFrameTest, AfterTheFirstFrameTheWindowIsTheOneMadeAtOnce)
{
    const std::size_t whole = frmMainLayout().size();
    EXPECT_LT(madeControls(), whole / 4);  // what the help panel leaves uncovered, and the first focus
    m_started->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_started));
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeControls() == whole; }));

    EXPECT_EQ(stackOf(*m_started), stackOf(*m_window));
    EXPECT_EQ(tabChainOf(*m_started), tabChainOf(*m_window));
    ASSERT_NE(m_started->focusWidget(), nullptr);
    EXPECT_EQ(m_started->focusWidget()->objectName(), m_window->focusWidget()->objectName());
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window));
    EXPECT_EQ(m_started->grab().toImage(), m_window->grab().toImage());
    // And it works as that one does: the same load shows the same.
    loadPicture(pictureOf(32, 32, [](int x, int y) { return makeColor(8 * x, 8 * y, 99); }));
    ASSERT_TRUE(m_started->loadTileNamed(QStringLiteral("tile.bmp")));
    QCoreApplication::processEvents();
    EXPECT_EQ(snapshotOf(*m_started), snapshotOf(*m_window));
    EXPECT_EQ(m_started->grab().toImage(), m_window->grab().toImage());
}

TEST_F(ControlsAfterFirstFrameTest, AnAccessorMakesTheRestFirst)
{
    EXPECT_NE(m_started->row(ColorRows - 1).cmdOK(), nullptr);
    EXPECT_EQ(madeControls(), frmMainLayout().size());
    EXPECT_EQ(stackOf(*m_started), stackOf(*m_window));
}

TEST_F(ControlsAfterFirstFrameTest, TheFirstInputMakesTheRestBeforeItIsHandled)
{
    QWidget* panel = m_started->findChild<QWidget*>(QStringLiteral("txtIntro"));
    ASSERT_NE(panel, nullptr);
    std::size_t madeWhenHandled = 0;
    class Seen : public QObject {
    public:
        explicit Seen(std::function<void()> seen) : m_seen(std::move(seen)) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                m_seen();
            }
            return false;
        }

    private:
        std::function<void()> m_seen;
    } seen([&] { madeWhenHandled = madeControls(); });
    panel->installEventFilter(&seen);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    EXPECT_EQ(madeWhenHandled, frmMainLayout().size());
}

}  // namespace
}  // namespace tintora::test
