#pragma once
// Drives the dialogs the way a user does: through their windows, inside their modal showing.

#include <QComboBox>
#include <QListWidget>
#include <QString>

#include <functional>
#include <optional>

#include <ostream>

class QWidget;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tintora::test {

// What one modal showing gave back, and whether the actions left the dialog open.
struct Showing {
    std::optional<QString> result;
    bool leftOpen = false;
};

// Calls show(), runs act on the dialog named dialogName inside its modal loop, then closes
// the dialog through its frame if act left it open.
Showing runShowing(const std::function<std::optional<QString>()>& show, const QString& dialogName,
                   const std::function<void(QWidget&)>& act);

// The named control of dialog, or null.
template <class T>
T* controlOf(QWidget& dialog, const QString& name)
{
    return dialog.findChild<T*>(name);
}

void clickOn(QWidget* control);
void clickItem(QListWidget* list, int row);
void doubleClickItem(QListWidget* list, int row);
// The row whose text is text, or -1.
int rowOf(QListWidget* list, const QString& text);
// Opens the drop-down and clicks the item.
void pickItem(QComboBox* box, int index);
// Key presses go to the focused control of the window.
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget& window, const QString& text);
// Clicks into a text box and replaces its text by typing.
void retype(QWidget* box, const QString& text);
// The object name of the control that holds the window's focus.
QString focusedName(QWidget& window);
// Closes the window the way its close box does.
void closeThroughFrame(QWidget& window);

}  // namespace tintora::test
