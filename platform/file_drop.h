#pragma once
// What a drag carries, seen as files.

#include <QString>

#include <optional>

class QMimeData;

namespace tintora {

// The path of the one local file the data names; nullopt for several files, a remote
// address, or anything that is not a file.
std::optional<QString> droppedFileName(const QMimeData& data);

}  // namespace tintora
