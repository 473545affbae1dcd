/*
 * Works out which mounted filesystem holds a path and moves the process between them, keeping the
 * last directory used on each. Lookups go through availableDrives, which asks the provider or the
 * mount table afresh and cleans the roots, so roots compare as plain strings and serve as keys.
 * changeDrive turns a text into a directory for changeDirectory, which checks it, moves the
 * process and records both the directory left and the one entered. The provider and the remembered
 * directories last as long as the process.
 */
#include "platform/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>

namespace tintora {

namespace {

DriveProvider& driveProvider()
{
    static DriveProvider provider;
    return provider;
}

// Keyed by drive root.
QHash<QString, QString>& rememberedDirectories()
{
    static QHash<QString, QString> remembered;
    return remembered;
}

// "/" when it is mounted, otherwise only filesystems on block devices: pseudo filesystems
// (proc, sysfs, cgroup, tmpfs...) are no drives a user would pick.
bool isRealDrive(const QStorageInfo& volume)
{
    if (!volume.isValid() || !volume.isReady())
        return false;
    if (volume.isRoot())
        return true;
    // Containers bind single files from a block device; those are no drives.
    return volume.device().startsWith("/dev/") && QFileInfo(volume.rootPath()).isDir();
}

std::vector<Drive> mountedDrives()
{
    std::vector<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isRealDrive(volume))
            drives.push_back({QDir::cleanPath(volume.rootPath()), volume.name()});
    }
    return withRootDrive(std::move(drives));
}

QString absoluteCleanPath(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool contains(const QString& root, const QString& path)
{
    if (path == root)
        return true;
    // The slash keeps siblings apart: "/media/usb" contains "/media/usb/a" but not "/media/usb2".
    // The root "/" already ends in one, and a second would match no clean path.
    const QString prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix);
}

void remember(const QString& dir)
{
    const QString root = driveRootOf(dir);
    if (!root.isEmpty())
        rememberedDirectories().insert(root, QDir::cleanPath(dir));
}

}  // namespace

QString driveText(const Drive& drive)
{
    if (drive.label.isEmpty())
        return drive.root;
    return QStringLiteral("%1 [%2]").arg(drive.root, drive.label);
}

std::vector<Drive> withRootDrive(std::vector<Drive> drives)
{
    const bool listed = std::any_of(drives.begin(), drives.end(),
                                    [](const Drive& drive) { return QDir::cleanPath(drive.root) == "/"; });
    if (!listed)
        drives.push_back({QStringLiteral("/"), {}});
    return drives;
}

void setDriveProvider(DriveProvider provider)
{
    driveProvider() = std::move(provider);
}

std::vector<Drive> availableDrives()
{
    // A provider's list is used without "/" being added, so a provider that leaves it out also
    // leaves paths outside its roots with no drive.
    std::vector<Drive> drives = driveProvider() ? driveProvider()() : mountedDrives();
    for (Drive& drive : drives)
        drive.root = QDir::cleanPath(drive.root);
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.root < b.root; });
    return drives;
}

std::optional<Drive> driveFromText(const QString& text)
{
    const std::vector<Drive> drives = availableDrives();
    for (const Drive& drive : drives) {
        if (text == driveText(drive) || text == drive.root)
            return drive;
    }
    // Otherwise the longest root that begins text, as a whole path component.
    std::optional<Drive> best;
    for (const Drive& drive : drives) {
        // With "/" and "/media/usb" listed, "/media/usb/a" begins with both and the longer root
        // wins; "/media/usb2" fails on its "2" and falls to "/".
        const bool begins = text.startsWith(drive.root)
            && (drive.root.endsWith('/') || text.size() == drive.root.size()
                || text[drive.root.size()] == '/' || text[drive.root.size()] == ' ');
        if (begins && (!best || drive.root.size() > best->root.size()))
            best = drive;
    }
    return best;
}

QString driveRootOf(const QString& path)
{
    const QString absolute = absoluteCleanPath(path);
    QString best;
    for (const Drive& drive : availableDrives()) {
        if (contains(drive.root, absolute) && drive.root.size() > best.size())
            best = drive.root;
    }
    return best;
}

QString currentDirectoryOf(const QString& driveText)
{
    const std::optional<Drive> drive = driveFromText(driveText);
    if (!drive)
        return {};
    const QString current = QDir::currentPath();
    // The live directory wins on the drive the process is on, because the remembered ones are
    // written only by changeDirectory and miss a direct QDir::setCurrent.
    if (driveRootOf(current) == drive->root)
        return QDir::cleanPath(current);
    // A drive not visited yet starts at its root. A remembered directory may have gone since,
    // which changeDirectory finds out before moving.
    return rememberedDirectories().value(drive->root, drive->root);
}

QString currentDriveText()
{
    const QString root = driveRootOf(QDir::currentPath());
    for (const Drive& drive : availableDrives()) {
        if (drive.root == root)
            return tintora::driveText(drive);
    }
    return {};
}

DirectoryChange checkDirectory(const QString& dir)
{
    // The order decides the reason given: a missing path is no directory either, so existence is
    // tested first. Entering a directory needs execute permission, listing it read permission.
    const QFileInfo info(dir);
    if (!info.exists())
        return DirectoryFault{DirectoryFaultKind::Missing, dir};
    if (!info.isDir())
        return DirectoryFault{DirectoryFaultKind::NotDirectory, dir};
    if (!info.isReadable() || !info.isExecutable())
        return DirectoryFault{DirectoryFaultKind::Unreadable, dir};
    return {};
}

DirectoryChange changeDrive(const QString& text)
{
    // Tested first because an unknown drive gives an empty directory, which changeDirectory would
    // resolve to the current one and report as success.
    if (!driveFromText(text))
        return DirectoryFault{DirectoryFaultKind::NoSuchDrive, text};
    return changeDirectory(currentDirectoryOf(text));
}

DirectoryChange changeDirectory(const QString& path)
{
    const QString dir = absoluteCleanPath(path);
    if (DirectoryChange usable = checkDirectory(dir); !usable)
        return usable;
    // The directory being left stays its drive's current one.
    remember(QDir::currentPath());
    if (!QDir::setCurrent(dir))
        return DirectoryFault{DirectoryFaultKind::CannotMakeCurrent, dir};
    // Recorded after the move, so a directory the system refused is not remembered for its drive.
    remember(dir);
    return {};
}

void forgetRememberedDirectories()
{
    rememberedDirectories().clear();
}

}  // namespace tintora
