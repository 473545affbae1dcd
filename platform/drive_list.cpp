#include "platform/drive_list.h"

#include "platform/drives.h"

namespace tintora {

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    for (const Drive& drive : availableDrives())
        addItem(driveText(drive));
    const int current = findText(currentDriveText());
    setCurrentIndex(current >= 0 ? current : (count() > 0 ? 0 : -1));
    m_confirmedIndex = currentIndex();
    // activated comes only from the user, never from setCurrentIndex.
    connect(this, &QComboBox::activated, this, &DriveList::userPicked);
}

QString DriveList::drive() const
{
    return currentText();
}

void DriveList::userPicked(int index)
{
    // The directory list can walk onto another drive through a mount point; picking the
    // shown drive then still has to lead back to it.
    if (index == m_confirmedIndex && itemText(index) == currentDriveText())
        return;
    if (const DirectoryChange usable = checkDirectory(currentDirectoryOf(itemText(index))); !usable) {
        const QString picked = itemText(index);
        setCurrentIndex(m_confirmedIndex);
        emit refused(picked, usable.fault());
        return;
    }
    m_confirmedIndex = index;
    emit changed();
}

}  // namespace tintora
