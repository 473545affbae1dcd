/*
 * Drives FormWindow and its controls through a live Qt event loop, covering how windows open,
 * close, take input and end the program. Since showModal and QApplication::exec block, a test
 * first queues its click or close with a zero timer, which then fires inside that loop. Windows
 * are made with new and delete themselves on close, so a QPointer shows whether one is gone, and
 * flushDeletes carries out deletions still queued. TearDown deletes the windows a test leaves
 * behind.
 */
#include "platform/button.h"
#include "platform/control_table.h"
#include "platform/form_window.h"
#include "platform/text_box.h"
#include "support/gui_input.h"
#include "support/sink_guards.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>

namespace tintora {
namespace {

using test::clickOn;
using test::flushDeletes;
using test::pressKey;
using test::showActive;

class WindowTest : public testing::Test {
protected:
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting a window doesn't disturb the
        // loop. Widgets that aren't a FormWindow are left alone.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<FormWindow*>(top)) {
                delete top;
            }
        }
        flushDeletes();
    }

    // Nobody has to delete the result: it goes when it is closed, or in TearDown. Without a point,
    // the position is left open.
    static FormWindow* newWindow(WindowFrame frame = WindowFrame::Sizable,
                                 std::optional<QPoint> at = std::nullopt)
    {
        return new FormWindow(QStringLiteral("Test Window"), QSize(300, 200), frame, at);
    }

    static Button* addButton(FormWindow& window, const QString& name, QRect geometry)
    {
        // The name serves as the caption too. The cast relies on ControlKind::Button producing a
        // Button.
        return static_cast<Button*>(createControl(window, {name, ControlKind::Button, geometry, name}));
    }
};

TEST_F(WindowTest, UnloadFromAButtonHandlerEndsTheModalShowingAfterTheHandler)
{
    QPointer<FormWindow> window = newWindow();
    Button* close = addButton(*window, QStringLiteral("cmdClose"), QRect(10, 10, 80, 27));
    bool handlerFinished = false;
    bool aliveAfterUnload = false;
    QObject::connect(close, &QPushButton::clicked, window, [&] {
        unloadWindow(*window);
        // The window must outlive unloadWindow, since the button whose click is being handled
        // belongs to it. The null check comes first so that the button is read only while its
        // window exists.
        aliveAfterUnload = !window.isNull() && close->objectName() == QLatin1String("cmdClose");
        handlerFinished = true;
    });
    QTimer::singleShot(0, [&] { clickOn(close); });

    // The three flags and the return value together show the order: unload is asked for, the
    // handler runs to its end, and only then is the window destroyed.
    EXPECT_EQ(showModal(*window), ModalEnd::Unloaded);
    EXPECT_TRUE(handlerFinished);
    EXPECT_TRUE(aliveAfterUnload);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowTest, ClosingThroughTheFrameEndsTheModalShowingAndDestroysTheWindow)
{
    QPointer<FormWindow> window = newWindow();
    // A plain close counts as closing by the frame, while unloadWindow is reported as Unloaded.
    QTimer::singleShot(0, [&] { window->close(); });

    EXPECT_EQ(showModal(*window), ModalEnd::ClosedByFrame);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowTest, ASpontaneousCloseEventCountsAsTheFrame)
{
    QPointer<FormWindow> window = newWindow();
    QTimer::singleShot(0, [&] {
        QCloseEvent frameClose;
        QApplication::sendEvent(window, &frameClose);
        // Sending the event by hand skips the hiding that QWidget::close does after it, so the
        // window is hidden here to let showModal return.
        window->hide();
    });

    EXPECT_EQ(showModal(*window), ModalEnd::ClosedByFrame);
}

TEST_F(WindowTest, OtherWindowsTakeNoClicksWhileAWindowIsModal)
{
    FormWindow* main = newWindow();
    Button* mainButton = addButton(*main, QStringLiteral("cmdCount"), QRect(10, 10, 80, 27));
    int clicks = 0;
    QObject::connect(mainButton, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(showActive(*main));

    FormWindow* dialog = newWindow(WindowFrame::FixedSingle, QPoint(400, 300));
    QTimer::singleShot(0, [&] {
        // The click is aimed at the main window while the dialog is modal. The dialog must then be
        // unloaded, or showModal would never return.
        clickOn(mainButton);
        unloadWindow(*dialog);
    });
    showModal(*dialog);
    EXPECT_EQ(clicks, 0);

    flushDeletes();
    ASSERT_TRUE(showActive(*main));
    // The same click now counts, which shows that the earlier zero came from the modal dialog and
    // not from a click that missed.
    clickOn(mainButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, EnterAndEscapePressNoButtonAndCloseNothingButSpacePressesTheFocusedOne)
{
    QPointer<FormWindow> window = newWindow();
    Button* first = addButton(*window, QStringLiteral("cmdFirst"), QRect(10, 10, 80, 27));
    Button* second = addButton(*window, QStringLiteral("cmdSecond"), QRect(100, 10, 80, 27));
    int presses = 0;
    for (Button* button : {first, second}) {
        // An auto-default button in a dialog can be pressed by Enter from elsewhere, so it has to
        // be off.
        EXPECT_FALSE(button->autoDefault());
        QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    }
    window->setFocusOrder({first, second});
    ASSERT_TRUE(showActive(*window));
    ASSERT_EQ(QApplication::focusWidget(), first);

    // Key_Return is the main key and Key_Enter the one on the number pad, so both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        pressKey(*window, key);
    }
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());

    pressKey(*window, Qt::Key_Space);
    // Both buttons add to the same counter, so one press means that the unfocused button stayed
    // out of it.
    EXPECT_EQ(presses, 1);
}

TEST_F(WindowTest, FocusStartsAndMovesInTheGivenOrderPassingOverDisabledAndHidden)
{
    FormWindow* window = newWindow();
    // Created in the reverse order, so the chain cannot come from the creation order.
    auto* last = addButton(*window, QStringLiteral("cmdLast"), QRect(10, 100, 80, 27));
    QWidget* hidden = createControl(*window, {QStringLiteral("txtHidden"), ControlKind::TextBox,
                                              QRect(10, 70, 80, 19), {}, FontSize::Small, Hidden});
    QWidget* disabled = createControl(*window, {QStringLiteral("txtDisabled"), ControlKind::TextBox,
                                                QRect(10, 40, 80, 19), {}, FontSize::Small, Disabled});
    QWidget* first = createControl(*window, {QStringLiteral("txtFirst"), ControlKind::TextBox,
                                             QRect(10, 10, 80, 19)});
    // The disabled box leads the list, so focus starts at first. Tab skips the hidden box to reach
    // last, then wraps past the disabled one back to first, and Backtab takes the same way in
    // reverse.
    window->setFocusOrder({disabled, first, hidden, last});
    ASSERT_TRUE(showActive(*window));

    EXPECT_EQ(QApplication::focusWidget(), first);
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last);
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Qt reports Shift+Tab as Key_Backtab with the shift modifier still set.
    pressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), last);
}

TEST_F(WindowTest, ControlsKeepTheirExactGeometryWhenTheWindowIsResized)
{
    FormWindow* window = newWindow();
    const std::array<ControlEntry, 3> entries{{
        {QStringLiteral("cmdOK_0"), ControlKind::Button, QRect(320, 40, 25, 19), QStringLiteral("OK")},
        {QStringLiteral("txtFreq_0"), ControlKind::TextBox, QRect(8, 40, 30, 19), QStringLiteral("0")},
        {QStringLiteral("chkColor_0"), ControlKind::CheckBox, QRect(48, 40, 53, 13), QStringLiteral("Col. 01")},
    }};
    const std::vector<QWidget*> made = createControls(*window, entries).inOrder();
    ASSERT_TRUE(showActive(*window));

    // The button at x = 320 lies outside two of these widths, yet it must not be moved or squeezed
    // into view.
    for (QSize size : {QSize(300, 200), QSize(900, 700), QSize(120, 90)}) {
        window->resize(size);
        // Lets the resize and anything it triggers run before the positions are read.
        QApplication::processEvents();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(made[i]->geometry(), entries[i].geometry) << entries[i].name.toStdString();
        }
    }
}

TEST_F(WindowTest, FramesPlacementCaptionAndFaceColor)
{
    FormWindow* fixed = newWindow(WindowFrame::FixedSingle, QPoint(170, 95));
    FormWindow* sizable = newWindow(WindowFrame::Sizable);

    // geometry leaves out the frame, so the given point and size apply to the content area.
    EXPECT_EQ(fixed->geometry(), QRect(170, 95, 300, 200));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(fixed->minimumSize(), fixed->maximumSize());
    EXPECT_FALSE(fixed->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(fixed->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(fixed->windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(sizable->size(), QSize(300, 200));
    EXPECT_NE(sizable->minimumSize(), sizable->maximumSize());
    EXPECT_TRUE(sizable->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(sizable->windowTitle(), QStringLiteral("Test Window"));
    EXPECT_FALSE(sizable->windowIcon().availableSizes().isEmpty());
    EXPECT_TRUE(sizable->autoFillBackground());
    EXPECT_EQ(sizable->palette().color(QPalette::Window), sizable->palette().color(QPalette::Button));
    // This attribute makes a closed window delete itself, which the tests of closing depend on.
    EXPECT_TRUE(sizable->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(sizable->parentWidget(), nullptr);
}

TEST_F(WindowTest, TheBuilderIndexesItsControlsByNameAndInOrder)
{
    FormWindow* window = newWindow();
    const std::array<ControlEntry, 3> entries{{
        {.name = "txtName", .kind = ControlKind::TextBox, .geometry = {1, 2, 3, 4}},
        {.name = "cmdOK_0", .kind = ControlKind::Button, .geometry = {5, 6, 7, 8}},
        {.name = "cmdOK_1", .kind = ControlKind::Button, .geometry = {9, 10, 11, 12}},
    }};
    const ControlIndex controls = createControls(*window, entries);

    auto* name = window->findChild<TextBox*>(QStringLiteral("txtName"));
    EXPECT_EQ(controls.get<TextBox>(QStringLiteral("txtName")), name);
    // The stem and the number are joined with an underscore, so "cmdOK" and 1 find cmdOK_1.
    EXPECT_EQ(controls.get<Button>(u"cmdOK", 1), window->findChild<Button*>(QStringLiteral("cmdOK_1")));
    const std::vector<QWidget*> order{name, controls.get<Button>(u"cmdOK", 0), controls.get<Button>(u"cmdOK", 1)};
    EXPECT_EQ(controls.inOrder(), order);
}

TEST_F(WindowTest, EndProgramLeavesEveryEventLoopFromInsideAModalShowing)
{
    bool modalReturned = false;
    // Two loops are nested here: exec runs this timer, and showModal runs the inner one.
    // endProgram must end both, so showModal returns and sets the flag before exec returns 0.
    QTimer::singleShot(0, [&] {
        FormWindow* dialog = newWindow();
        QTimer::singleShot(0, [] { endProgram(); });
        showModal(*dialog);
        modalReturned = true;
    });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(modalReturned);
}

TEST_F(WindowTest, ClosingTheLastWindowThroughItsFrameEndsTheProgram)
{
    FormWindow* main = newWindow();
    main->show();
    // Qt quits when the last visible window closes, so this test also needs the windows of earlier
    // tests to be gone.
    QTimer::singleShot(0, [&] { main->close(); });

    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(WindowTest, EndProgramGoesToTheSinkWhenOneIsSet)
{
    int ends = 0;
    {
        // The inner block limits the guard's lifetime, so the sink doesn't outlast the one call it
        // is meant to catch.
        const test::ProgramEndGuard sink([&] { ++ends; });
        endProgram();
    }
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tintora
