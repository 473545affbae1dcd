#pragma once
// The main window as the load benchmarks measure it: shown, with one picture loaded already.

#include <QString>

namespace tintora {
class frmMain;
}

namespace tintora::bench {

// A new main window, shown and drawn, that has loaded firstPicture once, since the first
// load also swaps the help panel for the grid. Null, with why on stderr, when it was never shown.
frmMain* showMainWindowWith(const QString& firstPicture);

}  // namespace tintora::bench
