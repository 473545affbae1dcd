/*
 * Tells tests about the environment they run in.
 */
#include "support/test_support.h"

#include <QGuiApplication>

#include <unistd.h>

namespace tintora::test {

bool x11Available()
{
    // The name is empty before a QGuiApplication exists, giving false.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString bmpSuiteDir()
{
    return QStringLiteral(TINTORA_BMP_SUITE_DIR);
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

}  // namespace tintora::test
