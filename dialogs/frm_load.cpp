#include "dialogs/frm_load.h"

#include "dialogs/current_directory_steps.h"
#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/label.h"
#include "platform/text_box.h"

#include <utility>

namespace tintora {

frmLoad::frmLoad(std::shared_ptr<DialogHandOff> handOff)
    : FormWindow(QStringLiteral("Load the Tile (32x32 pixels)"), QSize(461, 440),
                 WindowFrame::FixedSingle, QPoint(170, 95))
    , m_handOff(std::move(handOff))
{
    setObjectName(QStringLiteral("frmLoad"));
    const ControlIndex controls = createControls(*this, frmLoadLayout());
    setFocusOrder(controls.inOrder());
    m_txtFilName = controls.get<TextBox>(QStringLiteral("txtFilName"));
    m_filList = controls.get<FileList>(QStringLiteral("filList"));
    m_dirList = controls.get<DirectoryList>(QStringLiteral("dirList"));
    m_drvList = controls.get<DriveList>(QStringLiteral("drvList"));
    m_cmdLoad = controls.get<Button>(QStringLiteral("cmdLoad"));
    m_cmdCancel = controls.get<Button>(QStringLiteral("cmdCancel"));
    m_cboPattern = controls.get<ComboBox>(QStringLiteral("cboPattern"));
    m_lblDirs = controls.get<Label>(QStringLiteral("lblDirs"));
    connectHandlers();
}

void frmLoad::connectHandlers()
{
    connect(m_drvList, &DriveList::changed, this, &frmLoad::drvList_Change);
    connect(m_drvList, &DriveList::refused, this, &frmLoad::drvList_Refused);
    connect(m_dirList, &DirectoryList::changed, this, &frmLoad::dirList_Change);
    connect(m_dirList, &DirectoryList::refused, this, &frmLoad::dirList_Refused);
    connect(m_cboPattern, &ComboBox::itemPicked, this, &frmLoad::cboPattern_Click);
    connect(m_cmdLoad, &Button::clicked, this, &frmLoad::cmdLoad_Click);
    connect(m_filList, &FileList::clicked, this, &frmLoad::filList_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmLoad::cmdCancel_Click);
}

void frmLoad::drvList_Change()
{
    const QString drive = m_drvList->drive();
    if (!changeDriveOrSay(*this, drive)) {
        return;
    }
    // Runs dirList_Change before it returns.
    m_dirList->setPath(drive);
}

void frmLoad::drvList_Refused(const QString& drive, const DirectoryFault& fault)
{
    sayDriveRefused(*this, drive, fault);
}

void frmLoad::dirList_Change()
{
    m_filList->setPath(m_dirList->path());
    if (!changeDirectoryOrSay(*this, m_dirList->path())) {
        return;
    }
    if (m_filList->count() > 0) {
        // Runs filList_Click before it returns.
        m_filList->setSelectedIndex(0);
    }
    m_lblDirs->setCaption(m_dirList->path());
}

void frmLoad::dirList_Refused(const DirectoryFault& fault)
{
    sayDirectoryRefused(*this, fault);
}

void frmLoad::cboPattern_Click()
{
    m_filList->setPattern(m_cboPattern->text());
}

void frmLoad::cmdLoad_Click()
{
    m_handOff->handOff(m_txtFilName->text());
    unloadWindow(*this);
}

void frmLoad::filList_Click()
{
    m_txtFilName->setText(m_filList->entry(m_filList->selectedIndex()));
}

void frmLoad::cmdCancel_Click()
{
    m_handOff->handOffCancel();
    unloadWindow(*this);
}

}  // namespace tintora
