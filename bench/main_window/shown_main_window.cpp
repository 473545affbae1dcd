/*
 * Waits until the new window is exposed, loads one picture and handles the events this left
 * pending; the caller owns the window it gets back.
 */
#include "shown_main_window.h"

#include "main_window/frm_main.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>

namespace tintora::bench {

frmMain* showMainWindowWith(const QString& firstPicture)
{
    auto* window = new frmMain;
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the main window was never shown\n");
        delete window;
        return nullptr;
    }
    window->loadTileNamed(firstPicture);
    QCoreApplication::processEvents();
    return window;
}

}  // namespace tintora::bench
