#pragma once
// Why a drive or directory could not be opened or made current, and how a window says it.

#include "engine/result.h"

#include <QString>

namespace tintora {

enum class DirectoryFaultKind {
    NoSuchDrive,        // no drive has the text
    Missing,            // the directory does not exist
    NotDirectory,       // the name is something else's
    Unreadable,         // no permission to list or enter it
    CannotMakeCurrent,  // the system refused to change to it
};

struct DirectoryFault {
    DirectoryFaultKind kind = DirectoryFaultKind::Missing;
    QString path;  // the directory, or the drive's text for NoSuchDrive
};

using DirectoryChange = Result<void, DirectoryFault>;

// The fault as a phrase to go inside a sentence: "the directory "/x" does not exist".
QString directoryFaultPhrase(const DirectoryFault& fault);

// Why, for a sentence that has named the directory already: "it does not exist".
QString directoryFaultReason(const DirectoryFault& fault);

// The fault as a sentence of its own: "The directory "/x" does not exist."
QString directoryFaultSentence(const DirectoryFault& fault);

}  // namespace tintora
