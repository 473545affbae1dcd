#pragma once
// Whether a file may be saved under a name: only over a regular file that may be written, or
// as a new file in an existing folder.

#include "engine/result.h"
#include "pictures/file_status.h"
#include "pictures/picture_fault.h"

#include <QString>

#include <optional>

namespace tintora {

// What the replaced file was, so that the new one is the same to its owner and to others.
struct ReplacedFile {
    unsigned mode = 0;  // the permission bits, e.g. 0644
    unsigned owner = 0;
    unsigned group = 0;
    FileIdentity identity;  // which file it is, links followed
};

// Where a save under a name goes.
struct SaveTarget {
    QString name;                         // as it was given, for messages
    QString path;                         // the file written: a link's target, so that the link stays
    std::optional<ReplacedFile> replaced; // nothing for a new file
};

using SaveTargetCheck = Result<SaveTarget, PictureFault>;

// Whether the folder the name is in was already found to be a folder, so it is not asked again
// for each file saved there.
enum class FolderFound { Ask, Known };

SaveTargetCheck checkSaveTarget(const QString& name, FolderFound folder = FolderFound::Ask);

// The same checks again, just before `target` is replaced: what was found when its file was
// staged may have changed since (made write-protected, swapped for a pipe or a link).
Result<void, PictureFault> recheckSaveTarget(const SaveTarget& target);

}  // namespace tintora
