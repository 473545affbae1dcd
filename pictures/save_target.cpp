#include "pictures/save_target.h"

#include "pictures/file_status.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tintora {

namespace {

using Check = Result<void, PictureFault>;

PictureFault fault(PictureFaultKind kind, const QString& name) { return {kind, name, {}}; }

Check checkReplaceable(const QString& name, const FileStatus& existing)
{
    if (existing.kind == FileKind::Directory) {
        return fault(PictureFaultKind::Folder, name);
    }
    if (existing.kind != FileKind::Regular) {
        return notRegularFile(existing.kind, name);
    }
    // Replacing goes by rename, which would pass over a write-protected file unnoticed; a file
    // nobody may write stays so even for root.
    if ((existing.mode & 0222u) == 0 || ::access(QFile::encodeName(name).constData(), W_OK) != 0) {
        return fault(PictureFaultKind::WriteProtected, name);
    }
    return {};
}

Check checkFolderFor(const QString& name)
{
    const auto folder = fileStatus(QFileInfo(name).absolutePath(), name);
    if (!folder) {
        return folder.fault();
    }
    if (!folder.value()) {
        return fault(PictureFaultKind::FolderMissing, name);
    }
    if (folder.value()->kind != FileKind::Directory) {
        return fault(PictureFaultKind::NotInFolder, name);
    }
    return {};
}

}  // namespace

SaveTarget checkSaveTarget(const QString& name)
{
    const auto status = fileStatus(name, name);
    if (!status) {
        return status.fault();
    }
    if (status.value()) {
        if (const Check replaceable = checkReplaceable(name, *status.value()); !replaceable) {
            return replaceable.fault();
        }
        return std::optional<unsigned>(status.value()->mode);
    }
    if (const Check folder = checkFolderFor(name); !folder) {
        return folder.fault();
    }
    return std::optional<unsigned>();
}

}  // namespace tintora
