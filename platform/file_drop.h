#pragma once
// What a drag carries, seen as files.

#include <QString>

#include <optional>

class QDropEvent;
class QMimeData;

namespace tintora {

// The path of the one local file the data names; nullopt for several files, a remote
// address, or anything that is not a file.
std::optional<QString> droppedFileName(const QMimeData& data);

// Answers a drag entering, moving or let go (QDragEnterEvent and QDragMoveEvent are drop
// events too): one local file is taken as a copy, so the source never deletes it; anything else
// is refused. Gives the file's path once it has been let go.
std::optional<QString> takeFileDrop(QDropEvent& event);

}  // namespace tintora
