/*
 * Drives widgets by sending mouse, key and drag events to the top-level window that holds them,
 * leaving Qt to pick the widget that receives each one. Pointer helpers first turn a control's own
 * coordinates into window coordinates, so the control must sit in a window that has been shown, as
 * showActive does. Key helpers name only a window, so whatever holds the focus at that moment gets
 * the text.
 */
#include "support/gui_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace tintora::test {

namespace {

// Null until the top-level widget has its native window, which showing it creates.
QWindow* windowOf(QWidget* control)
{
    return control->window()->windowHandle();
}

QPoint inWindow(QWidget* control, QPoint point)
{
    return control->mapTo(control->window(), point);
}

QPoint itemCenter(QListWidget* list, int row)
{
    // A row scrolled out of sight has its rectangle outside the viewport, so it is brought in
    // before its place is read. That rectangle is measured from the viewport, not from the list,
    // whose frame would shift the point.
    list->scrollToItem(list->item(row));
    return inWindow(list->viewport(), list->visualItemRect(list->item(row)).center());
}

}  // namespace

bool showActive(QWidget& window)
{
    window.show();
    // Both waits give up after Qt's default timeout, so a window that never appears or never
    // becomes active gives false instead of hanging the test.
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

void clickOn(QWidget* control, std::optional<QPoint> local)
{
    ASSERT_NE(control, nullptr);
    ASSERT_NE(windowOf(control), nullptr);
    QTest::mouseClick(windowOf(control), Qt::LeftButton, Qt::NoModifier,
                      inWindow(control, local.value_or(control->rect().center())));
}

void rightClickOn(QWidget* control, std::optional<QPoint> local)
{
    ASSERT_NE(control, nullptr);
    ASSERT_NE(windowOf(control), nullptr);
    QTest::mouseClick(windowOf(control), Qt::RightButton, Qt::NoModifier,
                      inWindow(control, local.value_or(control->rect().center())));
}

DropOutcome dragAndDrop(QWidget* control, const QMimeData& data, std::optional<QPoint> local)
{
    QWindow* window = windowOf(control);
    if (window == nullptr) {
        ADD_FAILURE() << "the control has no window";
        return {};
    }
    // The window hands drag events on to the control under the point, as from the platform.
    const QPoint at = inWindow(control, local.value_or(control->rect().center()));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropOutcome outcome;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    outcome.entered = enter.isAccepted();
    // A refused drag ends with a leave event, so the control can undo what it set up on entering,
    // and dropped stays false.
    if (!outcome.entered) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return outcome;
    }
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    outcome.dropped = drop.isAccepted();
    return outcome;
}

void clickItem(QListWidget* list, int row)
{
    // item() gives null for a row outside the list, so a bad row fails here, before itemCenter
    // uses the item.
    ASSERT_NE(list->item(row), nullptr);
    QTest::mouseClick(windowOf(list), Qt::LeftButton, {}, itemCenter(list, row));
}

void doubleClickItem(QListWidget* list, int row)
{
    ASSERT_NE(list->item(row), nullptr);
    QTest::mouseDClick(windowOf(list), Qt::LeftButton, {}, itemCenter(list, row));
}

int rowOf(QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row) {
        // The whole text must match, case included; among equal texts the topmost row wins.
        if (list->item(row)->text() == text) {
            return row;
        }
    }
    return -1;
}

void pickItem(QComboBox* box, int index)
{
    ASSERT_NE(box, nullptr);
    // The arrow sits at the right end of the box.
    QTest::mouseClick(windowOf(box), Qt::LeftButton, {}, inWindow(box, {box->width() - 6, box->height() / 2}));
    QWidget* popup = nullptr;
    // The popup opens in the event loop. The lambda stores the one it finds, so popup is set once
    // the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->windowHandle()));
    QAbstractItemView* view = box->view();
    // Near its left end: the popup drops a quick release that comes where the arrow was clicked.
    const QRect item = view->visualRect(box->model()->index(index, 0));
    // The popup is a window of its own, so the point is mapped into it from the viewport, in which
    // visualRect measures.
    const QPoint point = view->viewport()->mapTo(popup, QPoint(item.left() + 10, item.center().y()));
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, point);
    // An open popup grabs the input, so this returns only when it has gone and the next click can
    // reach the window below.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void typeText(QWidget& window, const QString& text)
{
    // Each character is sent as one key click by its Latin-1 code, so the text must stay within
    // Latin-1.
    for (const QChar c : text) {
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    }
}

namespace {

// Ctrl+A and Delete act on whatever holds the focus, so the caller moves the focus first. Delete
// is sent separately so that an empty text still clears the box.
void replaceFocusedText(QWidget& window, const QString& text)
{
    pressKey(window, Qt::Key_A, Qt::ControlModifier);
    pressKey(window, Qt::Key_Delete);
    typeText(window, text);
}

}  // namespace

void retype(QWidget* box, const QString& text)
{
    clickOn(box);
    replaceFocusedText(*box->window(), text);
}

void focusAndRetype(QWidget* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    ASSERT_NE(windowOf(box), nullptr);
    box->setFocus(Qt::MouseFocusReason);
    replaceFocusedText(*box->window(), text);
}

// Climbs from the focus widget through its parents and takes the first name that is not one of
// Qt's internal qt_ names. The qt_spinbox_lineedit inside a spin box named "size" thus gives
// "size". Without focus, or with no such name below the window, the result is empty.
QString focusedName(QWidget& window)
{
    // Inner parts such as a combo box's text field are named by their control.
    for (QWidget* widget = window.focusWidget(); widget && widget != &window; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"))) {
            return widget->objectName();
        }
    }
    return {};
}

void closeThroughFrame(QWidget& window)
{
    // QWindow::close goes the window system's way, as the close box and Alt+F4 do.
    window.windowHandle()->close();
}

void flushDeletes()
{
    // Naming the event type delivers the pending deleteLater calls at once, without a return to
    // the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tintora::test
