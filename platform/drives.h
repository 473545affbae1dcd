#pragma once
// The process's current drive and directory, with a remembered directory per drive.

#include "platform/directory_fault.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tintora {

// A mounted filesystem; root is its mount point ("/" or "/media/usb").
struct Drive {
    QString root;
    QString label;
};

// How the drive list shows and reports a drive: "/" or "/media/usb [USBSTICK]".
QString driveText(const Drive& drive);

// The drives with "/" among them: where "/" is no mount point (a chroot or container) it is
// still where every path begins, and without it the dialogs would have no drive to offer.
std::vector<Drive> withRootDrive(std::vector<Drive> drives);

// Tests replace the drive source; an empty function restores the real one.
using DriveProvider = std::function<std::vector<Drive>()>;
void setDriveProvider(DriveProvider provider);

// The drives, sorted by root.
std::vector<Drive> availableDrives();

// The drive whose text (or root) begins text.
std::optional<Drive> driveFromText(const QString& text);

// The root of the drive holding path (the longest root that contains it).
QString driveRootOf(const QString& path);

// The drive's remembered current directory.
QString currentDirectoryOf(const QString& driveText);

// The text of the drive holding the process's current directory.
QString currentDriveText();

// Succeeds when dir could be made current, else says why not.
DirectoryChange checkDirectory(const QString& dir);

// Makes the drive's remembered directory the process's current directory.
DirectoryChange changeDrive(const QString& driveText);

// Makes path current and remembers it for its drive.
DirectoryChange changeDirectory(const QString& path);

// Tests: forget every remembered directory.
void forgetRememberedDirectories();

}  // namespace tintora
