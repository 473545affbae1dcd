#include "dialogs/frm_save.h"

#include "dialogs/current_directory_steps.h"
#include "platform/button.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/label.h"
#include "platform/text_box.h"

#include <utility>

namespace tintora {

frmSave::frmSave(std::shared_ptr<DialogHandOff> handOff)
    : FormWindow(QStringLiteral("Save the New Colored Tile"), QSize(474, 438), WindowFrame::Sizable,
                 QPoint(171, 96))
    , m_handOff(std::move(handOff))
{
    setObjectName(QStringLiteral("frmSave"));
    const ControlIndex controls = createControls(*this, frmSaveLayout());
    setFocusOrder(controls.inOrder());
    m_cmdCancel = controls.get<Button>(QStringLiteral("cmdCancel"));
    m_cmdSave = controls.get<Button>(QStringLiteral("cmdSave"));
    m_drvList = controls.get<DriveList>(QStringLiteral("drvList"));
    m_dirList = controls.get<DirectoryList>(QStringLiteral("dirList"));
    m_lblDirs = controls.get<Label>(QStringLiteral("lblDirs"));
    m_txtFilName = controls.get<TextBox>(QStringLiteral("txtFilName"));
    connectHandlers();
}

void frmSave::connectHandlers()
{
    connect(m_drvList, &DriveList::changed, this, &frmSave::drvList_Change);
    connect(m_drvList, &DriveList::refused, this, &frmSave::drvList_Refused);
    connect(m_dirList, &DirectoryList::changed, this, &frmSave::dirList_Change);
    connect(m_dirList, &DirectoryList::refused, this, &frmSave::dirList_Refused);
    connect(m_cmdSave, &Button::clicked, this, &frmSave::cmdSave_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmSave::cmdCancel_Click);
}

void frmSave::drvList_Change()
{
    const QString drive = m_drvList->drive();
    if (!changeDriveOrSay(*this, drive)) {
        return;
    }
    // Runs dirList_Change before it returns.
    m_dirList->setPath(drive);
}

void frmSave::drvList_Refused(const QString& drive, const DirectoryFault& fault)
{
    sayDriveRefused(*this, drive, fault);
}

void frmSave::dirList_Change()
{
    if (!changeDirectoryOrSay(*this, m_dirList->path())) {
        return;
    }
    m_lblDirs->setCaption(m_dirList->path());
}

void frmSave::dirList_Refused(const DirectoryFault& fault)
{
    sayDirectoryRefused(*this, fault);
}

void frmSave::cmdSave_Click()
{
    m_handOff->handOff(m_txtFilName->text());
    unloadWindow(*this);
}

void frmSave::cmdCancel_Click()
{
    m_handOff->handOffCancel();
    unloadWindow(*this);
}

}  // namespace tintora
