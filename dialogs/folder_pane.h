#pragma once
// The drive list, the directory list and the directory caption that both file dialogs share.

#include <QString>

class QWidget;

namespace tintora {

class ControlIndex;
class DirectoryList;
struct DirectoryFault;
class DriveList;
class Label;

// Makes the drive and the directory the user opens current, and tells the user, over the
// dialog, why one cannot be opened. The dialog's own drvList_Change and dirList_Change call it.
class FolderPane {
public:
    // Finds drvList, dirList and lblDirs among the dialog's controls.
    FolderPane(QWidget& dialog, const ControlIndex& controls);
    FolderPane(const FolderPane&) = delete;
    FolderPane& operator=(const FolderPane&) = delete;

    DriveList* drvList() const { return m_drvList; }
    DirectoryList* dirList() const { return m_dirList; }
    // The directory the directory list shows.
    QString path() const;

    // Makes the picked drive current and shows it in the directory list, whose change handler
    // runs before this returns; a drive that cannot be made current is reported.
    void openPickedDrive();
    // Makes the directory list's directory current; false, and reported, when it cannot be.
    bool enterShownDirectory();
    // Puts the directory list's directory into the caption.
    void captionShownDirectory();

private:
    void drvList_Refused(const QString& drive, const DirectoryFault& fault);
    void dirList_Refused(const DirectoryFault& fault);

    QWidget& m_dialog;
    DriveList* m_drvList;
    DirectoryList* m_dirList;
    Label* m_lblDirs;
};

}  // namespace tintora
