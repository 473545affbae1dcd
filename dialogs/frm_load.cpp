/*
 * Runs the load dialog as a chain of change handlers: a picked drive moves the directory list,
 * that refills the file list, and selecting its first entry fills the name box. The buttons end
 * the chain by handing off the name box's text or the cancel text and then unloading the window.
 * The result lives in the shared DialogHandOff, not in the form.
 */
#include "dialogs/frm_load.h"

#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/text_box.h"

#include <utility>

namespace tintora {

// Members are initialized in the order the class declares them: the controls must exist before the
// pane and the pointers below look them up by name.
frmLoad::frmLoad(std::shared_ptr<DialogHandOff> handOff)
    : FormWindow(QStringLiteral("Load the Tile (32x32 pixels)"), QSize(461, 440),
                 WindowFrame::FixedSingle, QPoint(170, 95))
    , m_handOff(std::move(handOff))
    , m_controls(createControls(*this, frmLoadLayout()))
    , m_folders(*this, m_controls)
    , m_txtFilName(m_controls.get<TextBox>(QStringLiteral("txtFilName")))
    , m_filList(m_controls.get<FileList>(QStringLiteral("filList")))
    , m_cmdLoad(m_controls.get<Button>(QStringLiteral("cmdLoad")))
    , m_cmdCancel(m_controls.get<Button>(QStringLiteral("cmdCancel")))
    , m_cboPattern(m_controls.get<ComboBox>(QStringLiteral("cboPattern")))
{
    setObjectName(QStringLiteral("frmLoad"));
    setFocusOrder(m_controls.inOrder());
    // Comes last, as the handlers use the control pointers set above.
    connectHandlers();
}

void frmLoad::connectHandlers()
{
    connect(m_folders.drvList(), &DriveList::changed, this, &frmLoad::drvList_Change);
    connect(m_folders.dirList(), &DirectoryList::changed, this, &frmLoad::dirList_Change);
    connect(m_cboPattern, &ComboBox::itemPicked, this, &frmLoad::cboPattern_Click);
    connect(m_cmdLoad, &Button::clicked, this, &frmLoad::cmdLoad_Click);
    connect(m_filList, &FileList::clicked, this, &frmLoad::filList_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmLoad::cmdCancel_Click);
}

void frmLoad::drvList_Change()
{
    // Runs dirList_Change before it returns.
    m_folders.openPickedDrive();
}

void frmLoad::dirList_Change()
{
    // The file list moves before the directory is entered, so it follows the directory list even
    // when entering fails; the caption and the name box then keep their old text.
    m_filList->setPath(m_folders.path());
    if (!m_folders.enterShownDirectory()) {
        return;
    }
    // With no matching file the name box keeps what it held.
    if (m_filList->count() > 0) {
        // Runs filList_Click before it returns.
        m_filList->setSelectedIndex(0);
    }
    m_folders.captionShownDirectory();
}

void frmLoad::cboPattern_Click()
{
    m_filList->setPattern(m_cboPattern->text());
}

void frmLoad::cmdLoad_Click()
{
    // The text is read before unloading, because the dialog destroys itself once unloaded.
    // Whatever the box holds is handed off, so a typed "AbortLoading" counts as a cancel.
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
