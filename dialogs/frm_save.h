#pragma once
// The save dialog: the directory to write the tile in and the name to write it under.

#include "dialogs/dialog_hand_off.h"
#include "dialogs/folder_pane.h"
#include "platform/control_table.h"
#include "platform/form_window.h"

#include <memory>
#include <span>

namespace tintora {

class Button;
class TextBox;

// The save dialog's controls, in tab order.
std::span<const ControlEntry> frmSaveLayout();

// Opens in the current drive and directory; "Save" and "Cancel" hand off through handOff.
class frmSave : public FormWindow {
    Q_OBJECT
public:
    explicit frmSave(std::shared_ptr<DialogHandOff> handOff);

private:
    void connectHandlers();

    void drvList_Change();
    void dirList_Change();
    void cmdSave_Click();
    void cmdCancel_Click();

    std::shared_ptr<DialogHandOff> m_handOff;
    ControlIndex m_controls;
    FolderPane m_folders;
    Button* m_cmdCancel;
    Button* m_cmdSave;
    TextBox* m_txtFilName;
};

}  // namespace tintora
