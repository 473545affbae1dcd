#pragma once
// The dialogs' drive and directory changes and refusals, each telling the user when it fails.

#include "platform/directory_fault.h"

#include <QString>

class QWidget;

namespace tintora {

// changeDrive; on failure shows the reason over dialog and returns false.
bool changeDriveOrSay(QWidget& dialog, const QString& driveText);

// changeDirectory; on failure shows the reason over dialog and returns false.
bool changeDirectoryOrSay(QWidget& dialog, const QString& path);

// Tells the user why the directory list could not open a directory.
void sayDirectoryRefused(QWidget& dialog, const DirectoryFault& fault);

// Tells the user why the drive list could not open the picked drive.
void sayDriveRefused(QWidget& dialog, const QString& drive, const DirectoryFault& fault);

}  // namespace tintora
