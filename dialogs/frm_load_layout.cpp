/*
 * Describes the load dialog's controls as one table, from which the form creates them and takes
 * its focus order. The code finds controls by the names given here, so renaming an entry such as
 * filList or lblDirs means changing its lookup in the form or the folder pane too.
 */
#include "dialogs/frm_load.h"

#include <vector>

namespace tintora {

// The order of the entries is the tab order: the name box comes first, then the file, directory
// and drive lists, then "OK" and "Cancel". Moving an entry moves its turn. Positions are pixels
// inside the form's 461x440 area; the "OK" button, for one, spans x from 367 to 447.
std::span<const ControlEntry> frmLoadLayout()
{
    using enum ControlKind;
    using namespace controlColors;
    // Every label takes the size of its caption.
    static const std::vector<ControlEntry> table{
        {.name = "txtFilName", .kind = TextBox, .geometry = {8, 56, 167, 19}, .caption = "(Select file below)"},
        {.name = "filList", .kind = FileList, .geometry = {8, 80, 167, 292}},
        {.name = "dirList", .kind = DirectoryList, .geometry = {187, 80, 167, 291}},
        {.name = "drvList", .kind = DriveList, .geometry = {187, 407, 167, 21}},
        {.name = "cmdLoad", .kind = Button, .geometry = {367, 80, 80, 27}, .caption = "OK",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "cmdCancel", .kind = Button, .geometry = {367, 147, 80, 27}, .caption = "Cancel",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "cboPattern", .kind = ComboBox, .geometry = {8, 408, 167, 21}, .caption = "*.*",
         .items = {"*.*", "*.bmp"}},
        {.name = "lblHeader1", .kind = Label, .geometry = {8, 8, 146, 20}, .caption = "Select the tile file.",
         .font = FontSize::Large, .flags = Fit | Bold, .textColor = Black},
        {.name = "lblFilName", .kind = Label, .geometry = {8, 40, 61, 13}, .caption = "File Name:",
         .flags = Fit | Bold},
        {.name = "lblDirsLabel", .kind = Label, .geometry = {187, 40, 66, 13}, .caption = "Directories:",
         .flags = Fit | Bold},
        {.name = "lblType", .kind = Label, .geometry = {8, 391, 102, 13}, .caption = "List Files of Type:",
         .flags = Fit | Bold},
        {.name = "Label5", .kind = Label, .geometry = {187, 391, 41, 13}, .caption = "Drives:",
         .flags = Fit | Bold},
        {.name = "lblAuthor", .kind = Label, .geometry = {380, 410, 56, 13}, .caption = "Brellwick",
         .flags = Fit, .textColor = Grey, .backColor = LightGrey},
        {.name = "lblDirs", .kind = Label, .geometry = {187, 59, 19, 13}, .flags = Fit | Bold},
        {.name = "Label1", .kind = Label, .geometry = {373, 111, 67, 13}, .caption = ".BMP file only.",
         .flags = Fit, .textColor = Red},
    };
    // The span only points at the entries. The table is static, built on the first call, so they
    // outlive this return.
    return table;
}

}  // namespace tintora
