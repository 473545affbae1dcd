#include "support/test_support.h"

#include <QGuiApplication>

namespace tintora::test {

bool x11Available()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString sharedDir()
{
    return QStringLiteral(TINTORA_SHARED_DIR);
}

}  // namespace tintora::test
