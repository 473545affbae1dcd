#pragma once
// The program icon shared by every window.

#include <QIcon>

namespace tintora {

// The pen-cup icon at 16, 32 and 48 pixels; needs a QGuiApplication.
QIcon appIcon();

}  // namespace tintora
