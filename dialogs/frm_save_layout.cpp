/*
 * Describes the save dialog's controls as one table, used both to create them and to set the focus
 * order. The form and the folder pane look up cmdCancel, cmdSave, txtFilName, drvList, dirList and
 * lblDirs by these names, so a rename here needs the same change there.
 */
#include "dialogs/frm_save.h"

#include <vector>

namespace tintora {

// The order of the entries is the tab order, which here starts at "Cancel" and "Save" and reaches
// the name box after both lists. Positions are pixels inside the form's initial 474x438 area: the
// name box, at x 187 and 280 wide, ends at 467. The caption of lblDirs, "Browse here:", is only a
// first text, replaced by the directory's path once one has been entered.
std::span<const ControlEntry> frmSaveLayout()
{
    using enum ControlKind;
    using namespace controlColors;
    // Every label takes the size of its caption.
    static const std::vector<ControlEntry> table{
        {.name = "cmdCancel", .kind = Button, .geometry = {344, 345, 80, 27}, .caption = "Cancel",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "cmdSave", .kind = Button, .geometry = {227, 345, 80, 27}, .caption = "Save",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "drvList", .kind = DriveList, .geometry = {8, 407, 167, 21}},
        {.name = "lblAuthor", .kind = Label, .geometry = {413, 417, 56, 13}, .caption = "Brellwick",
         .flags = Fit, .textColor = Grey, .backColor = LightGrey},
        {.name = "Label5", .kind = Label, .geometry = {8, 391, 41, 13}, .caption = "Drives:",
         .flags = Fit | Bold, .textColor = Black},
        {.name = "lblDirsLabel", .kind = Label, .geometry = {8, 40, 178, 13},
         .caption = "The Selected Output Directory:", .flags = Fit | Bold, .textColor = Black},
        {.name = "dirList", .kind = DirectoryList, .geometry = {8, 80, 167, 291}},
        {.name = "lblDirs", .kind = Label, .geometry = {8, 59, 75, 13}, .caption = "Browse here:",
         .flags = Fit | Bold, .textColor = Black},
        {.name = "Label1", .kind = Label, .geometry = {8, 8, 225, 20}, .caption = "Select the Output Directory.",
         .font = FontSize::Large, .flags = Fit | Bold, .textColor = Black},
        {.name = "txtFilName", .kind = TextBox, .geometry = {187, 300, 280, 19}, .caption = "NewColoredTile_01.bmp"},
        {.name = "lblFileName", .kind = Label, .geometry = {187, 280, 185, 13},
         .caption = "Output File Name (without path):", .flags = Fit | Bold, .textColor = Black},
        {.name = "Label2", .kind = Label, .geometry = {187, 225, 273, 20},
         .caption = "The file to be saved is the new tile", .font = FontSize::Large, .flags = Fit | Bold},
        {.name = "Label3", .kind = Label, .geometry = {187, 245, 274, 20},
         .caption = "(32x32 pixels) with the new colors.", .font = FontSize::Large, .flags = Fit | Bold},
    };
    // Returns a view of the static table, which is built once and lasts, so callers may keep the
    // span.
    return table;
}

}  // namespace tintora
