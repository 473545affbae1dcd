#include "dialogs/frm_save.h"

#include "dialogs/dialog_layout.h"

#include <array>

namespace tintora {

namespace {

using enum ControlKind;

using namespace dialog_layout;

const std::array<ControlSpec, 13>& table()
{
    static const std::array<ControlSpec, 13> specs{{
        {"cmdCancel", Button, {344, 345, 80, 27}, "Cancel", FontSize::Medium, Bold},
        {"cmdSave", Button, {227, 345, 80, 27}, "Save", FontSize::Medium, Bold},
        {"drvList", DriveList, {8, 407, 167, 21}, {}},
        label("lblAuthor", {413, 417, 56, 13}, "Brellwick", FontSize::Small, 0, Grey, LightGrey),
        label("Label5", {8, 391, 41, 13}, "Drives:", FontSize::Small, Bold, Black),
        label("lblDirsLabel", {8, 40, 178, 13}, "The Selected Output Directory:", FontSize::Small,
              Bold, Black),
        {"dirList", DirectoryList, {8, 80, 167, 291}, {}},
        label("lblDirs", {8, 59, 75, 13}, "Browse here:", FontSize::Small, Bold, Black),
        label("Label1", {8, 8, 225, 20}, "Select the Output Directory.", FontSize::Large, Bold,
              Black),
        {"txtFilName", TextBox, {187, 300, 280, 19}, "NewColoredTile_01.bmp"},
        label("lblFileName", {187, 280, 185, 13}, "Output File Name (without path):",
              FontSize::Small, Bold, Black),
        label("Label2", {187, 225, 273, 20}, "The file to be saved is the new tile",
              FontSize::Large, Bold),
        label("Label3", {187, 245, 274, 20}, "(32x32 pixels) with the new colors.",
              FontSize::Large, Bold),
    }};
    return specs;
}

}  // namespace

std::span<const ControlSpec> frmSaveLayout()
{
    return table();
}

}  // namespace tintora
