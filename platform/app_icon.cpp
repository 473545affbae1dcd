#include "platform/app_icon.h"

#include <QString>

namespace tintora {

QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/tintora-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace tintora
