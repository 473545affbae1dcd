#pragma once
// A drop-down list of the drives that starts at the current drive.

#include "platform/directory_fault.h"

#include <QComboBox>

namespace tintora {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The selected drive's text, as driveText gives it.
    QString drive() const;

signals:
    // When the user picks a drive that can be made current, unless it holds the current directory.
    void changed();
    // When the user picks a drive whose directory cannot be opened; the pick is undone first.
    void refused(const QString& drive, const tintora::DirectoryFault& fault);

private:
    void userPicked(int index);

    int m_confirmedIndex = -1;
};

}  // namespace tintora
