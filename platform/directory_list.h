#pragma once
// A list of a directory's ancestors and subdirectories, in which the user opens directories.

#include "platform/directory_fault.h"

#include <QListWidget>

#include <vector>

namespace tintora {

class ListRowDelegate;

class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The shown directory: an absolute clean path.
    QString path() const;

    // Moves to a directory, or to a drive's current directory when given a drive text.
    // Emits changed() before returning; a directory that cannot be opened emits refused() instead.
    void setPath(const QString& pathOrDriveText);

signals:
    // Whenever the path changes, by the user or by setPath.
    void changed();
    // When a directory cannot be opened; the list stays where it was.
    void refused(const tintora::DirectoryFault& fault);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool open(const QString& dir);
    void openItem(QListWidgetItem* item);
    void fill();

    ListRowDelegate* m_rows;
    QString m_path;
    // The paths of the first rows: the drive's root down to the shown directory.
    std::vector<QString> m_levels;
};

}  // namespace tintora
