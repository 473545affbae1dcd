#pragma once
// A list of a directory's files that match a pattern, one selectable at a time.

#include <QListWidget>

namespace tintora {

class ListRowDelegate;

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    // Each refills the list, with nothing selected.
    void setPath(const QString& dir);
    void setPattern(const QString& pattern);

    QString path() const;
    QString pattern() const;

    // -1 when nothing is selected.
    int selectedIndex() const;
    // Selects an entry (-1 clears); emits clicked() before returning when one gets selected.
    void setSelectedIndex(int index);
    // A bare file name.
    QString entry(int index) const;

signals:
    // Whenever an entry becomes selected, by the user or by setSelectedIndex.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refill();

    ListRowDelegate* m_rows;
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

}  // namespace tintora
