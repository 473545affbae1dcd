#pragma once
// Whether the window has a display to open on, asked before QApplication, which aborts without one.

#include <QProcessEnvironment>
#include <QString>

namespace tintora {

// True when Qt would look for an X display and none is named: neither DISPLAY nor WAYLAND_DISPLAY
// is set, and QT_QPA_PLATFORM is unset or xcb. The other platforms (offscreen, vnc, wayland, ...)
// find their own way, or say themselves why they cannot.
bool displayMissing(const QProcessEnvironment& environment);

// The one line said instead of starting the window.
QString noDisplayText();

}  // namespace tintora
