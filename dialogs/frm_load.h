#pragma once
// The load dialog: a drive, a directory and a file from a list that a pattern filters.

#include "dialogs/dialog_hand_off.h"
#include "dialogs/folder_pane.h"
#include "platform/control_table.h"
#include "platform/form_window.h"

#include <memory>
#include <span>

namespace tintora {

class Button;
class ComboBox;
class FileList;
class TextBox;

// The load dialog's controls, in tab order.
std::span<const ControlEntry> frmLoadLayout();

// Opens in the current drive and directory; "OK" and "Cancel" hand off through handOff.
class frmLoad : public FormWindow {
    Q_OBJECT
public:
    explicit frmLoad(std::shared_ptr<DialogHandOff> handOff);

private:
    void connectHandlers();

    void drvList_Change();
    void dirList_Change();
    void cboPattern_Click();
    void cmdLoad_Click();
    void filList_Click();
    void cmdCancel_Click();

    std::shared_ptr<DialogHandOff> m_handOff;
    ControlIndex m_controls;
    FolderPane m_folders;
    TextBox* m_txtFilName;
    FileList* m_filList;
    Button* m_cmdLoad;
    Button* m_cmdCancel;
    ComboBox* m_cboPattern;
};

}  // namespace tintora
