#include "pictures/save_target.h"

#include "pictures/file_status.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

namespace tintora {

namespace {

using Check = Result<void, PictureFault>;

PictureFault fault(PictureFaultKind kind, const QString& name) { return {kind, name, {}}; }

Check checkReplaceable(const QString& path, const QString& name, const FileStatus& existing)
{
    if (existing.kind == FileKind::Directory) {
        return fault(PictureFaultKind::Folder, name);
    }
    if (existing.kind != FileKind::Regular) {
        return notRegularFile(existing.kind, name);
    }
    // Replacing goes by rename, which would pass over a write-protected file unnoticed; a file
    // nobody may write stays so even for root.
    if ((existing.mode & 0222u) == 0 || ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        return fault(PictureFaultKind::WriteProtected, name);
    }
    return {};
}

Check checkFolderFor(const QString& name)
{
    const auto folder = fileStatus(QFileInfo(name).absolutePath(), name);
    TINTORA_TRY(folder);
    if (!folder.value()) {
        return fault(PictureFaultKind::FolderMissing, name);
    }
    if (folder.value()->kind != FileKind::Directory) {
        return fault(PictureFaultKind::NotInFolder, name);
    }
    return {};
}

// Nothing at all under the name, not even a link: the common case of a new file, told by one
// call to the system.
bool nothingNamed(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

bool isLink(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

SaveTargetCheck checkSaveTarget(const QString& name, FolderFound folder)
{
    if (nothingNamed(name)) {
        if (folder == FolderFound::Ask) {
            TINTORA_TRY(checkFolderFor(name));
        }
        return SaveTarget{name, name, std::nullopt};
    }
    const auto status = fileStatus(name, name);
    TINTORA_TRY(status);
    if (!status.value()) {
        // Written through, the link would make a file wherever it points; replaced, it would be lost.
        if (isLink(name)) {
            return fault(PictureFaultKind::DanglingLink, name);
        }
        TINTORA_TRY(checkFolderFor(name));
        return SaveTarget{name, name, std::nullopt};
    }
    const FileStatus& existing = *status.value();
    TINTORA_TRY(checkReplaceable(name, name, existing));
    const QString resolved = isLink(name) ? QFileInfo(name).canonicalFilePath() : name;
    return SaveTarget{name, resolved.isEmpty() ? name : resolved,
                      ReplacedFile{existing.mode, existing.owner, existing.group, existing.identity}};
}

Result<void, PictureFault> recheckSaveTarget(const SaveTarget& target)
{
    if (nothingNamed(target.path)) {
        return {};
    }
    if (isLink(target.path)) {
        return PictureFault{PictureFaultKind::WriteFailed, target.name,
                            QStringLiteral("it was made a link while it was written")};
    }
    const auto status = fileStatus(target.path, target.name);
    TINTORA_TRY(status);
    if (!status.value()) {
        return isLink(target.path) ? Check(fault(PictureFaultKind::DanglingLink, target.name)) : Check();
    }
    return checkReplaceable(target.path, target.name, *status.value());
}

}  // namespace tintora
