#pragma once
// Rows for lists that may hold tens of thousands of names.

#include <QStringList>
#include <QStyledItemDelegate>

class QListWidget;

namespace tintora {

// Gives every row of a list one size: the height of a row and the width of the widest entry.
// Qt then lays the list out without measuring each entry, yet no name is cut: the list
// scrolls sideways to the end of the longest one. A row may be shifted right by an indent.
class ListRowDelegate : public QStyledItemDelegate {
public:
    explicit ListRowDelegate(QListWidget* list);

    // The rows' texts, in order, each time the list is filled; they are measured when the
    // list is next laid out.
    void setEntries(QStringList entries);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    virtual int indentOf(int row) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize measureRows(const QStyleOptionViewItem& option) const;

    QListWidget* m_list;
    QStringList m_entries;
    mutable QSize m_rowSize;
};

}  // namespace tintora
