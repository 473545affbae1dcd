#pragma once
// The load dialog: a drive, a directory and a file from a list that a pattern filters.

#include "dialogs/dialog_hand_off.h"
#include "platform/control_table.h"
#include "platform/form_window.h"

#include <memory>
#include <span>

namespace tintora {

class Button;
class ComboBox;
class DirectoryList;
struct DirectoryFault;
class DriveList;
class FileList;
class Label;
class TextBox;

// The load dialog's controls, in tab order.
std::span<const ControlSpec> frmLoadLayout();

// Opens in the current drive and directory; "OK" and "Cancel" hand off through handOff.
class frmLoad : public FormWindow {
    Q_OBJECT
public:
    explicit frmLoad(std::shared_ptr<DialogHandOff> handOff);

private:
    void connectHandlers();

    void drvList_Change();
    void drvList_Refused(const QString& drive, const DirectoryFault& fault);
    void dirList_Change();
    void dirList_Refused(const DirectoryFault& fault);
    void cboPattern_Click();
    void cmdLoad_Click();
    void filList_Click();
    void cmdCancel_Click();

    std::shared_ptr<DialogHandOff> m_handOff;
    TextBox* m_txtFilName;
    FileList* m_filList;
    DirectoryList* m_dirList;
    DriveList* m_drvList;
    Button* m_cmdLoad;
    Button* m_cmdCancel;
    ComboBox* m_cboPattern;
    Label* m_lblDirs;
};

}  // namespace tintora
