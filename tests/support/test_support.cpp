#include "support/test_support.h"

#include <QGuiApplication>

#include <unistd.h>

namespace tintora::test {

bool x11Available()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString sharedDir()
{
    return QStringLiteral(TINTORA_SHARED_DIR);
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

}  // namespace tintora::test
