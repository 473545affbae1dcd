/*
 * Runs the save dialog, where the directory and the name are chosen apart: the lists change the
 * current directory and its caption, and the name box is left as the user has it. The buttons hand
 * off the name or the cancel text through the shared DialogHandOff and then unload the window.
 */
#include "dialogs/frm_save.h"

#include "platform/button.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/text_box.h"

#include <utility>

namespace tintora {

// The controls are created before the pane and the pointers that look them up, an order set by the
// class's declarations.
frmSave::frmSave(std::shared_ptr<DialogHandOff> handOff)
    : FormWindow(QStringLiteral("Save the New Colored Tile"), QSize(474, 438), WindowFrame::Sizable,
                 QPoint(171, 96))
    , m_handOff(std::move(handOff))
    , m_controls(createControls(*this, frmSaveLayout()))
    , m_folders(*this, m_controls)
    , m_cmdCancel(m_controls.get<Button>(QStringLiteral("cmdCancel")))
    , m_cmdSave(m_controls.get<Button>(QStringLiteral("cmdSave")))
    , m_txtFilName(m_controls.get<TextBox>(QStringLiteral("txtFilName")))
{
    setObjectName(QStringLiteral("frmSave"));
    setFocusOrder(m_controls.inOrder());
    connectHandlers();
}

void frmSave::connectHandlers()
{
    connect(m_folders.drvList(), &DriveList::changed, this, &frmSave::drvList_Change);
    connect(m_folders.dirList(), &DirectoryList::changed, this, &frmSave::dirList_Change);
    connect(m_cmdSave, &Button::clicked, this, &frmSave::cmdSave_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmSave::cmdCancel_Click);
}

void frmSave::drvList_Change()
{
    // Runs dirList_Change before it returns.
    m_folders.openPickedDrive();
}

void frmSave::dirList_Change()
{
    // The caption changes only once the directory has become current, so a refused one is never
    // captioned.
    if (m_folders.enterShownDirectory()) {
        m_folders.captionShownDirectory();
    }
}

void frmSave::cmdSave_Click()
{
    // Hands off just the name box's text, without joining the directory to it, and does so before
    // the unloading that destroys the dialog.
    m_handOff->handOff(m_txtFilName->text());
    unloadWindow(*this);
}

void frmSave::cmdCancel_Click()
{
    m_handOff->handOffCancel();
    unloadWindow(*this);
}

}  // namespace tintora
