#pragma once
// Input sent through a widget's top-level QWindow, so hit-testing and modality apply.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tintora::test {

// Shows the window, makes it active and waits until it takes input.
inline bool showActive(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// A left click at the widget's center (or at local, in the widget's coordinates).
inline void clickOn(QWidget* widget, std::optional<QPoint> local = std::nullopt)
{
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, local.value_or(widget->rect().center()));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

inline void typeText(QWidget& window, const char* text)
{
    for (const char* c = text; *c; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
    }
}

// Deletes the windows that closing (WA_DeleteOnClose) left for the event loop.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tintora::test
