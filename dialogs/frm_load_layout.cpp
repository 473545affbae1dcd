#include "dialogs/frm_load.h"

#include "dialogs/dialog_layout.h"

#include <array>

namespace tintora {

namespace {

using enum ControlKind;

using namespace dialog_layout;

const std::array<ControlSpec, 15>& table()
{
    static const std::array<ControlSpec, 15> specs{{
        {"txtFilName", TextBox, {8, 56, 167, 19}, "(Select file below)"},
        {"filList", FileList, {8, 80, 167, 292}, {}},
        {"dirList", DirectoryList, {187, 80, 167, 291}, {}},
        {"drvList", DriveList, {187, 407, 167, 21}, {}},
        {"cmdLoad", Button, {367, 80, 80, 27}, "OK", FontSize::Medium, Bold},
        {"cmdCancel", Button, {367, 147, 80, 27}, "Cancel", FontSize::Medium, Bold},
        {"cboPattern", ComboBox, {8, 408, 167, 21}, "*.*", FontSize::Small, 0, {}, {}, 0,
         {"*.*", "*.bmp"}},
        label("lblHeader1", {8, 8, 146, 20}, "Select the tile file.", FontSize::Large, Bold, Black),
        label("lblFilName", {8, 40, 61, 13}, "File Name:", FontSize::Small, Bold),
        label("lblDirsLabel", {187, 40, 66, 13}, "Directories:", FontSize::Small, Bold),
        label("lblType", {8, 391, 102, 13}, "List Files of Type:", FontSize::Small, Bold),
        label("Label5", {187, 391, 41, 13}, "Drives:", FontSize::Small, Bold),
        label("lblAuthor", {380, 410, 56, 13}, "Brellwick", FontSize::Small, 0, Grey, LightGrey),
        label("lblDirs", {187, 59, 19, 13}, "", FontSize::Small, Bold),
        label("Label1", {373, 111, 67, 13}, ".BMP file only.", FontSize::Small, 0, Red),
    }};
    return specs;
}

}  // namespace

std::span<const ControlSpec> frmLoadLayout()
{
    return table();
}

}  // namespace tintora
