#pragma once
// Why a picture file could not be loaded or saved, and the sentence a window shows for it.

#include <QString>

namespace tintora {

enum class PictureFaultKind {
    NoName,             // no file name was given
    Missing,            // no such file
    NameTooLong,        // longer than the system takes
    PathDenied,         // a folder on the path may not be searched
    NotInFolder,        // a part of the path before the last is no folder
    LinkLoop,           // symbolic links that lead round in a circle
    Folder,             // the name is a folder's
    NotRegularFile,     // detail: what it is instead, e.g. "a named pipe"; empty when nothing known
    TooLarge,           // a file bigger than any picture worth reading
    PictureTooLarge,    // detail: the picture's size, e.g. "100000 x 100000 pixels"
    ReadDenied,         // no permission to read the file
    OpenFailed,         // detail: the system's reason
    ReadFailed,         // detail: the system's reason
    Empty,              // the file holds no bytes
    NotPicture,         // no format this program reads
    Damaged,            // detail: what is wrong with the file
    ChangedWhileRead,   // another program changed or cut the file while it was read
    UnsupportedBmp,     // detail: which kind of BMP file, e.g. "compression (Huffman 1D)"
    NotExact,           // detail: which kind of picture file, e.g. "a TGA of 16 bits a pixel"
    TooSlow,            // detail: the seconds the read was given before it was given up
    TileOutside,        // detail: which tile, and the picture's size in tiles
    FolderMissing,      // the folder to save into does not exist
    WriteProtected,     // the file to replace may not be written
    DanglingLink,       // a symbolic link to a file that does not exist
    FolderNotWritable,  // detail: the system's reason
    CreateFailed,       // detail: the system's reason
    WriteFailed,        // detail: the system's reason
    NotAsExpected,      // read back, the written file does not show the pixels it was meant to
    EncodeFailed,       // detail: the writer's reason, when it gave one
    FolderNotMade,      // detail: the system's reason
    IsAnInput,          // a batch would write over one of its own inputs
    NotThePicture,      // in place, the name leads to another file than the picture read
};

struct PictureFault {
    PictureFaultKind kind = PictureFaultKind::NoName;
    QString name;    // the file name as given
    QString detail;  // see the kinds
};

// The WHY alone, a sentence: "its symbolic links lead round in a circle."
QString pictureFaultReason(const PictureFault& fault);

// "Cannot load "NAME": WHY" for a failed load.
QString loadFaultText(const PictureFault& fault);

// "Cannot save "NAME": WHY" for a failed save.
QString saveFaultText(const PictureFault& fault);

}  // namespace tintora
