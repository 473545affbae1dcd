#pragma once
// Input the way a user gives it: clicks and keys go through the control's top-level QWindow,
// so hit-testing, focus and modality apply as they do on screen.

#include <QComboBox>
#include <QListWidget>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QMimeData;

namespace tintora::test {

// Shows the window, makes it active and waits until it takes input.
bool showActive(QWidget& window);

// The named control inside window, or null.
template <class T>
T* controlOf(QWidget& window, const QString& name)
{
    return window.findChild<T*>(name);
}

// A left click at the control's center, or at local in the control's own coordinates.
void clickOn(QWidget* control, std::optional<QPoint> local = std::nullopt);
// A right click there: a press and a release, as the platform turns into a context menu.
void rightClickOn(QWidget* control, std::optional<QPoint> local = std::nullopt);
void clickItem(QListWidget* list, int row);
void doubleClickItem(QListWidget* list, int row);
// The row whose text is text, or -1.
int rowOf(QListWidget* list, const QString& text);
// Opens the drop-down and clicks the item.
void pickItem(QComboBox* box, int index);

// What the window did with a drag of data over the control's center (or local): whether it took
// the drag when it entered, and whether it took the drop.
struct DropOutcome {
    bool entered = false;
    bool dropped = false;
};
// Drags data (offering copy, move and link) into the control's window, moves it to the point
// and lets go; the drop is only made when the drag was taken.
DropOutcome dragAndDrop(QWidget* control, const QMimeData& data, std::optional<QPoint> local = std::nullopt);

// Key presses go to the focused control of the window.
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget& window, const QString& text);
// Clicks into a text box and replaces its text by typing.
void retype(QWidget* box, const QString& text);
// The same with the focus given as a click gives it, for a box that something lies over.
void focusAndRetype(QWidget* box, const QString& text);

// The object name of the control that holds the window's focus.
QString focusedName(QWidget& window);
// Closes the window the way its close box does.
void closeThroughFrame(QWidget& window);
// Deletes the windows that closing (WA_DeleteOnClose) left for the event loop.
void flushDeletes();

}  // namespace tintora::test
