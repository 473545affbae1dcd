#pragma once
// Helpers shared by the GUI tests.

#include <QString>

namespace tintora::test {

// True when this run has a real X server (the X11* suites skip without one).
bool x11Available();

// The BMP suite in the tests' data (tests/data/bmpsuite): its g/, q/, b/ and ref/ folders.
QString bmpSuiteDir();

// True when the tests run as root, whom file permissions do not stop.
bool runningAsRoot();

}  // namespace tintora::test
