/*
 * Wraps the platform's drive and directory changes so that a failure puts a message box over the
 * calling dialog and the caller needs to look only at a bool. The two say functions change
 * nothing: they report a fault that a list has already met.
 */
#include "dialogs/current_directory_steps.h"

#include "platform/drives.h"
#include "platform/message_box.h"

#include <QDir>

namespace tintora {

namespace {

const QString DriveTitle = QStringLiteral("Drive");
const QString DirectoryTitle = QStringLiteral("Directory");

}  // namespace

bool changeDriveOrSay(QWidget& dialog, const QString& driveText)
{
    const DirectoryChange changed = changeDrive(driveText);
    if (!changed) {
        showMessage(&dialog, DriveTitle, directoryFaultSentence(changed.fault()));
    }
    return changed.ok();
}

bool changeDirectoryOrSay(QWidget& dialog, const QString& path)
{
    const DirectoryChange changed = changeDirectory(path);
    if (!changed) {
        showMessage(&dialog, DirectoryTitle, directoryFaultSentence(changed.fault()));
    }
    return changed.ok();
}

void sayDirectoryRefused(QWidget& dialog, const DirectoryFault& fault)
{
    // Both texts go in through one arg call, so a "%2" inside the path itself is not mistaken for
    // the place of the reason.
    showMessage(&dialog, DirectoryTitle,
                QStringLiteral("The directory \"%1\" cannot be opened: %2.")
                    .arg(QDir::toNativeSeparators(fault.path), directoryFaultReason(fault)));
}

void sayDriveRefused(QWidget& dialog, const QString& drive, const DirectoryFault& fault)
{
    showMessage(&dialog, DriveTitle,
                QStringLiteral("The drive \"%1\" cannot be opened: %2.").arg(drive, directoryFaultPhrase(fault)));
}

}  // namespace tintora
