#pragma once
// The application of a benchmark that shows windows: offscreen unless the caller chose a
// platform, and set up as the program sets itself up.

#include "platform/application.h"

#include <QApplication>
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

class WindowApplication {
public:
    WindowApplication(int& argc, char** argv) : m_app(prepared(argc), argv) { setUpApplication(m_app); }

private:
    // The platform is chosen before QApplication reads it.
    static int& prepared(int& argc)
    {
        preferOffscreen();
        preparePlatform();
        return argc;
    }

    QApplication m_app;
};

}  // namespace tintora::bench
