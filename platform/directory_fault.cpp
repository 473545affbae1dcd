/*
 * Turns a directory fault into text in three forms: a phrase that names the path, a bare reason
 * for text that has named it already, and a full sentence built from the phrase. Each is chosen by
 * the fault's kind alone.
 */
#include "platform/directory_fault.h"

namespace tintora {

QString directoryFaultPhrase(const DirectoryFault& fault)
{
    switch (fault.kind) {
    case DirectoryFaultKind::NoSuchDrive: return QStringLiteral("there is no drive \"%1\"").arg(fault.path);
    case DirectoryFaultKind::Missing: return QStringLiteral("the directory \"%1\" does not exist").arg(fault.path);
    case DirectoryFaultKind::NotDirectory: return QStringLiteral("\"%1\" is not a directory").arg(fault.path);
    case DirectoryFaultKind::Unreadable: return QStringLiteral("the directory \"%1\" cannot be read").arg(fault.path);
    case DirectoryFaultKind::CannotMakeCurrent:
        return QStringLiteral("the directory \"%1\" cannot be made current").arg(fault.path);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added without a text.
    return {};
}

QString directoryFaultReason(const DirectoryFault& fault)
{
    switch (fault.kind) {
    case DirectoryFaultKind::NoSuchDrive: return QStringLiteral("there is no such drive");
    case DirectoryFaultKind::Missing: return QStringLiteral("it does not exist");
    case DirectoryFaultKind::NotDirectory: return QStringLiteral("it is not a directory");
    case DirectoryFaultKind::Unreadable: return QStringLiteral("it cannot be read");
    case DirectoryFaultKind::CannotMakeCurrent: return QStringLiteral("it cannot be made current");
    }
    return {};
}

QString directoryFaultSentence(const DirectoryFault& fault)
{
    const QString phrase = directoryFaultPhrase(fault);
    // Only the first character changes: "the directory..." becomes "The directory...", while a
    // phrase that opens with a quotation mark stays as it is.
    return phrase[0].toUpper() + phrase.mid(1) + QLatin1Char('.');
}

}  // namespace tintora
