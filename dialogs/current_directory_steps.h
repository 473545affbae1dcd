#pragma once
// The dialogs' drive and directory changes, each telling the user when it fails.

#include <QString>

class QWidget;

namespace tintora {

// changeDrive; on failure shows the reason over dialog and returns false.
bool changeDriveOrSay(QWidget& dialog, const QString& driveText);

// changeDirectory; on failure shows the reason over dialog and returns false.
bool changeDirectoryOrSay(QWidget& dialog, const QString& path);

}  // namespace tintora
