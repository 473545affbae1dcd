/*
 * Ties a dialog's drive list, directory list and caption to the process's current directory. A
 * picked drive is made current first and only then shown in the directory list; that list's change
 * handler, which belongs to the dialog, then calls back to enter the directory and caption it.
 * Failures of these changes and refusals by the lists themselves both end in a message box over
 * the dialog.
 */
#include "dialogs/folder_pane.h"

#include "platform/control_index.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/drives.h"
#include "platform/label.h"
#include "platform/message_box.h"

#include <QDir>

namespace tintora {

namespace {

const QString DriveTitle = QStringLiteral("Drive");
const QString DirectoryTitle = QStringLiteral("Directory");

// True when the change was made; otherwise tells the user why not.
bool made(QWidget& dialog, const QString& title, const DirectoryChange& changed)
{
    if (!changed) {
        showMessage(&dialog, title, directoryFaultSentence(changed.fault()));
    }
    return changed.ok();
}

}  // namespace

// The three controls must already be in the index, so the dialog creates its controls before its
// pane.
FolderPane::FolderPane(QWidget& dialog, const ControlIndex& controls)
    : m_dialog(dialog)
    , m_drvList(controls.get<DriveList>(QStringLiteral("drvList")))
    , m_dirList(controls.get<DirectoryList>(QStringLiteral("dirList")))
    , m_lblDirs(controls.get<Label>(QStringLiteral("lblDirs")))
{
    // The dialog is the context object, so the connection ends with it. The lambda holds this
    // pane's address, which is why the pane must stay where it was built and cannot be copied.
    QObject::connect(m_drvList, &DriveList::refused, &dialog,
                     [this](const QString& drive, const DirectoryFault& fault) { drvList_Refused(drive, fault); });
    QObject::connect(m_dirList, &DirectoryList::refused, &dialog,
                     [this](const DirectoryFault& fault) { dirList_Refused(fault); });
}

QString FolderPane::path() const
{
    return m_dirList->path();
}

void FolderPane::openPickedDrive()
{
    const QString drive = m_drvList->drive();
    // On failure the directory list is left alone and goes on showing its former directory.
    if (made(m_dialog, DriveTitle, changeDrive(drive))) {
        m_dirList->setPath(drive);
    }
}

bool FolderPane::enterShownDirectory()
{
    return made(m_dialog, DirectoryTitle, changeDirectory(m_dirList->path()));
}

void FolderPane::captionShownDirectory()
{
    m_lblDirs->setCaption(m_dirList->path());
}

void FolderPane::drvList_Refused(const QString& drive, const DirectoryFault& fault)
{
    showMessage(&m_dialog, DriveTitle,
                QStringLiteral("The drive \"%1\" cannot be opened: %2.").arg(drive, directoryFaultPhrase(fault)));
}

void FolderPane::dirList_Refused(const DirectoryFault& fault)
{
    // On Windows the path reads with backslashes, "C:/tiles" becoming "C:\tiles"; elsewhere it
    // stays as it is.
    showMessage(&m_dialog, DirectoryTitle,
                QStringLiteral("The directory \"%1\" cannot be opened: %2.")
                    .arg(QDir::toNativeSeparators(fault.path), directoryFaultReason(fault)));
}

}  // namespace tintora
