#pragma once
// Benchmarks that show windows draw them offscreen unless the caller chose a platform.

#include <QByteArray>
#include <QtGlobal>

namespace tintora::bench {

// Before the QApplication: offscreen unless QT_QPA_PLATFORM already names a platform.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace tintora::bench
