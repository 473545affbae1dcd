// The sentences the windows show for each fault: here the words are the point.

#include "platform/directory_fault.h"
#include "pictures/picture_fault.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using Kind = PictureFaultKind;

// Each row gives a fault as kind, path and detail, with the complete sentence expected for it.
// Without a name there is nothing to quote, so NoName has a sentence of its own without the
// "Cannot load" start.
TEST(FaultText, EveryLoadFaultNamesTheFileAndSaysWhy)
{
    // NotRegularFile uses the detail as the end of the sentence, "it is a named pipe", and with an
    // empty detail says "it is not a regular file". In the last row the name and the detail hold
    // %1 and %2: they must come out unchanged, which chained QString::arg calls would not ensure,
    // since a later call also replaces markers inside text already inserted.
    const struct {
        PictureFault fault;
        const char* text;
    } cases[] = {
        {{Kind::NoName, "", ""}, "No file name was given."},
        {{Kind::Missing, "a.bmp", ""}, "Cannot load \"a.bmp\": no such file."},
        {{Kind::Folder, "dir", ""}, "Cannot load \"dir\": it is a folder."},
        {{Kind::NameTooLong, "aaa.bmp", ""}, "Cannot load \"aaa.bmp\": its name is too long."},
        {{Kind::PathDenied, "locked/a.bmp", ""},
         "Cannot load \"locked/a.bmp\": a folder on its path may not be entered (permission denied)."},
        {{Kind::NotInFolder, "f.txt/a.bmp", ""}, "Cannot load \"f.txt/a.bmp\": a part of its path is not a folder."},
        {{Kind::LinkLoop, "loop", ""}, "Cannot load \"loop\": its symbolic links lead round in a circle."},
        {{Kind::NotRegularFile, "fifo", "a named pipe"}, "Cannot load \"fifo\": it is a named pipe."},
        {{Kind::NotRegularFile, "odd", ""}, "Cannot load \"odd\": it is not a regular file."},
        {{Kind::PictureTooLarge, "big.png", "100000 x 100000 pixels"},
         "Cannot load \"big.png\": the picture is too large (100000 x 100000 pixels)."},
        {{Kind::TooLarge, "big.bmp", ""}, "Cannot load \"big.bmp\": it is too large to be a picture (over 64 MiB)."},
        {{Kind::ReadDenied, "a.bmp", ""}, "Cannot load \"a.bmp\": it may not be read (permission denied)."},
        {{Kind::OpenFailed, "a.bmp", "Busy"}, "Cannot load \"a.bmp\": it cannot be opened (Busy)."},
        {{Kind::ReadFailed, "a.bmp", "I/O error"}, "Cannot load \"a.bmp\": it cannot be read (I/O error)."},
        {{Kind::Empty, "a.bmp", ""}, "Cannot load \"a.bmp\": the file is empty."},
        {{Kind::NotPicture, "x.txt", ""}, "Cannot load \"x.txt\": it is not a picture file."},
        {{Kind::Damaged, "a.bmp", "the file is cut short"}, "Cannot load \"a.bmp\": the file is damaged (the file is cut short)."},
        {{Kind::UnsupportedBmp, "a.bmp", "compression (Huffman 1D)"},
         "Cannot load \"a.bmp\": it is a kind of BMP file that cannot be read: unsupported compression (Huffman 1D)."},
        {{Kind::Damaged, "100%1.bmp", "%2"}, "Cannot load \"100%1.bmp\": the file is damaged (%2)."},
    };
    for (const auto& c : cases) {
        // Compared as std::string, so that a failure prints both sentences readably.
        EXPECT_EQ(loadFaultText(c.fault).toStdString(), c.text);
    }
}

// Saving shares the fault type with loading but has its own function for the text, so kinds that
// occur in both tables, such as Folder, must read "Cannot save" here.
TEST(FaultText, EverySaveFaultNamesTheFileAndSaysWhy)
{
    // Details from the system, such as "No space left on device", go in parentheses after the
    // program's own words, while "a device" completes the sentence itself.
    const struct {
        PictureFault fault;
        const char* text;
    } cases[] = {
        {{Kind::NoName, "", ""}, "No file name was given."},
        {{Kind::Folder, "dir", ""}, "Cannot save \"dir\": it is a folder."},
        {{Kind::FolderMissing, "no/a.bmp", ""}, "Cannot save \"no/a.bmp\": the folder does not exist."},
        {{Kind::NotRegularFile, "/dev/null", "a device"}, "Cannot save \"/dev/null\": it is a device."},
        {{Kind::WriteProtected, "a.bmp", ""}, "Cannot save \"a.bmp\": the file is write-protected (permission denied)."},
        {{Kind::FolderNotWritable, "ro/a.bmp", "Permission denied"},
         "Cannot save \"ro/a.bmp\": the folder may not be written (Permission denied)."},
        {{Kind::CreateFailed, "a.bmp", "Busy"}, "Cannot save \"a.bmp\": it cannot be created (Busy)."},
        {{Kind::WriteFailed, "a.bmp", "No space left on device"},
         "Cannot save \"a.bmp\": it could not be written (No space left on device)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saveFaultText(c.fault).toStdString(), c.text);
    }
}

// One fault can be worded in three ways: a sentence that stands alone, a phrase to put inside a
// longer sentence, and a bare reason. The sentence is checked for the five kinds in the table, the
// other two forms for Missing.
TEST(FaultText, EveryDirectoryFaultReadsAsAPhraseAndAsASentence)
{
    using D = DirectoryFaultKind;
    // The path is quoted as given. NotDirectory is the one row whose sentence begins with the
    // path, so there the first character is a quotation mark and not a capital letter.
    const struct {
        DirectoryFault fault;
        const char* sentence;
    } cases[] = {
        {{D::NoSuchDrive, "/media/x"}, "There is no drive \"/media/x\"."},
        {{D::Missing, "/a/b"}, "The directory \"/a/b\" does not exist."},
        {{D::NotDirectory, "/a/f.txt"}, "\"/a/f.txt\" is not a directory."},
        {{D::Unreadable, "/a/locked"}, "The directory \"/a/locked\" cannot be read."},
        {{D::CannotMakeCurrent, "/a/b"}, "The directory \"/a/b\" cannot be made current."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directoryFaultSentence(c.fault).toStdString(), c.sentence);
    }
    // The same words as the sentence for Missing, but with a small first letter and no full stop,
    // so that it can follow other text.
    EXPECT_EQ(directoryFaultPhrase({D::Missing, "/a/b"}).toStdString(), "the directory \"/a/b\" does not exist");
    // The reason leaves the path out, so it suits text that has already named the directory.
    EXPECT_EQ(directoryFaultReason({D::Missing, "/a/b"}).toStdString(), "it does not exist");
}

}  // namespace
}  // namespace tintora
