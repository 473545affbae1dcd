#include "dialogs/current_directory_steps.h"

#include "platform/drives.h"
#include "platform/message_box.h"

namespace tintora {

bool changeDriveOrSay(QWidget& dialog, const QString& driveText)
{
    QString error;
    if (changeDrive(driveText, &error)) {
        return true;
    }
    showMessage(&dialog, QStringLiteral("Drive"), error);
    return false;
}

bool changeDirectoryOrSay(QWidget& dialog, const QString& path)
{
    QString error;
    if (changeDirectory(path, &error)) {
        return true;
    }
    showMessage(&dialog, QStringLiteral("Directory"), error);
    return false;
}

}  // namespace tintora
