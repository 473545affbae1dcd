#pragma once
// Whether a file may be saved under a name: only over a regular file that may be written, or
// as a new file in an existing folder.

#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QString>

#include <optional>

namespace tintora {

// The mode bits of the file the save replaces, so the new one keeps them; nothing for a new file.
using SaveTarget = Result<std::optional<unsigned>, PictureFault>;

SaveTarget checkSaveTarget(const QString& name);

}  // namespace tintora
