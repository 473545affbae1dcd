#pragma once
// The names in a directory, read fast enough for folders of any size.

#include <QString>
#include <QStringList>

namespace tintora {

enum class EntryKind { File, Directory };

// The visible names (not starting with '.') of a directory's regular files or of its
// subdirectories, symbolic links followed, in no particular order. An unreadable directory
// has none.
QStringList entryNames(const QString& dir, EntryKind kind);

}  // namespace tintora
