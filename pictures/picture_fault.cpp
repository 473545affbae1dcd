/*
 * Turns a PictureFault into the sentence shown to the user. reasonText words the second half from
 * the fault's kind and detail, and faultText puts the verb and the file name before it. The load
 * and save functions differ only in that verb, while pictureFaultReason gives the second half
 * alone.
 */
#include "pictures/picture_fault.h"

#include <QDir>

namespace tintora {

namespace {

// Why the file could not be taken, as the second half of the sentence.
QString reasonText(const PictureFault& fault)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a kind added without a text.
    switch (fault.kind) {
    // Empty because faultText answers this kind with a whole sentence before it asks for a reason.
    case PictureFaultKind::NoName: return {};
    case PictureFaultKind::Missing: return QStringLiteral("no such file.");
    case PictureFaultKind::Folder: return QStringLiteral("it is a folder.");
    case PictureFaultKind::NameTooLong: return QStringLiteral("its name is too long.");
    case PictureFaultKind::PathDenied:
        return QStringLiteral("a folder on its path may not be entered (permission denied).");
    case PictureFaultKind::NotInFolder: return QStringLiteral("a part of its path is not a folder.");
    case PictureFaultKind::LinkLoop: return QStringLiteral("its symbolic links lead round in a circle.");
    case PictureFaultKind::NotRegularFile:
        // The detail is a noun with its article: "a named pipe" gives "it is a named pipe."
        return fault.detail.isEmpty() ? QStringLiteral("it is not a regular file.")
                                      : QStringLiteral("it is %1.").arg(fault.detail);
    case PictureFaultKind::PictureTooLarge: return QStringLiteral("the picture is too large (%1).").arg(fault.detail);
    // The limit is part of the text, so it must be changed by hand along with the real one. A
    // palette file over its own limit of 1 MiB gets its sentence from paletteLoadFaultText
    // instead.
    case PictureFaultKind::TooLarge: return QStringLiteral("it is too large to be a picture (over 64 MiB).");
    case PictureFaultKind::ReadDenied: return QStringLiteral("it may not be read (permission denied).");
    case PictureFaultKind::OpenFailed: return QStringLiteral("it cannot be opened (%1).").arg(fault.detail);
    case PictureFaultKind::ReadFailed: return QStringLiteral("it cannot be read (%1).").arg(fault.detail);
    case PictureFaultKind::Empty: return QStringLiteral("the file is empty.");
    case PictureFaultKind::NotPicture: return QStringLiteral("it is not a picture file.");
    case PictureFaultKind::Damaged: return QStringLiteral("the file is damaged (%1).").arg(fault.detail);
    case PictureFaultKind::ChangedWhileRead: return QStringLiteral("it changed while it was read.");
    case PictureFaultKind::UnsupportedBmp:
        return QStringLiteral("it is a kind of BMP file that cannot be read: unsupported %1.").arg(fault.detail);
    case PictureFaultKind::NotExact:
        return QStringLiteral("it is %1: its colors cannot be read exactly.").arg(fault.detail);
    case PictureFaultKind::TooSlow:
        return QStringLiteral("it takes too long to read (given up after %1 seconds).").arg(fault.detail);
    case PictureFaultKind::TileOutside: return QStringLiteral("it has no tile %1.").arg(fault.detail);
    case PictureFaultKind::FolderMissing: return QStringLiteral("the folder does not exist.");
    case PictureFaultKind::WriteProtected:
        return QStringLiteral("the file is write-protected (permission denied).");
    case PictureFaultKind::DanglingLink:
        return QStringLiteral("it is a symbolic link to a file that does not exist.");
    case PictureFaultKind::FolderNotWritable:
        return QStringLiteral("the folder may not be written (%1).").arg(fault.detail);
    case PictureFaultKind::CreateFailed: return QStringLiteral("it cannot be created (%1).").arg(fault.detail);
    case PictureFaultKind::WriteFailed: return QStringLiteral("it could not be written (%1).").arg(fault.detail);
    case PictureFaultKind::NotAsExpected:
        return QStringLiteral("read back, the file written does not show the recolored picture; nothing was replaced.");
    case PictureFaultKind::EncodeFailed:
        return fault.detail.isEmpty() ? QStringLiteral("the picture cannot be encoded.")
                                      : QStringLiteral("the picture cannot be encoded (%1).").arg(fault.detail);
    case PictureFaultKind::FolderNotMade: return QStringLiteral("the folder cannot be made (%1).").arg(fault.detail);
    case PictureFaultKind::IsAnInput: return QStringLiteral("it is one of the input files.");
    case PictureFaultKind::NotThePicture: return QStringLiteral("it is another file, not the picture itself.");
    }
    // Reached only by a value that is none of the kinds above.
    return {};
}

// The verb goes in as it stands, so it must fit after "Cannot": "load", the name a.gif and the
// kind Missing give: Cannot load "a.gif": no such file.
QString faultText(const QString& verb, const PictureFault& fault)
{
    if (fault.kind == PictureFaultKind::NoName) {
        return QStringLiteral("No file name was given.");
    }
    // One arg call fills all three places at once, so a file name that itself contains "%3" is
    // shown as it is; chained calls would replace it.
    return QStringLiteral("Cannot %1 \"%2\": %3").arg(verb, QDir::toNativeSeparators(fault.name), reasonText(fault));
}

}  // namespace

// For callers that build their own sentence around the reason. It begins in lower case and ends
// with a full stop, and is empty for NoName.
QString pictureFaultReason(const PictureFault& fault)
{
    return reasonText(fault);
}

QString loadFaultText(const PictureFault& fault)
{
    return faultText(QStringLiteral("load"), fault);
}

QString saveFaultText(const PictureFault& fault)
{
    return faultText(QStringLiteral("save"), fault);
}

}  // namespace tintora
