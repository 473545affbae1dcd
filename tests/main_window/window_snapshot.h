#pragma once
// Snapshots of the main window's controls, to show that an action changed nothing.

#include "main_window/frm_main.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tintora::test {

// Every control's texts, checks, enabled and visible states and surface images.
struct WindowSnapshot {
    QMap<QString, QString> states;
    QMap<QString, QImage> images;
    friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};
WindowSnapshot snapshotOf(const frmMain& window);
// The names of the entries in which two snapshots differ (for failure messages).
QStringList differences(const WindowSnapshot& a, const WindowSnapshot& b);

}  // namespace tintora::test
