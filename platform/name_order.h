#pragma once
// The order in which the file dialogs' lists show names.

#include <QStringList>

namespace tintora {

// Sorts ignoring case; names that differ only in case keep a fixed order (code points).
void sortIgnoringCase(QStringList& names);

}  // namespace tintora
