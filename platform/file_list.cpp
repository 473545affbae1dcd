#include "platform/file_list.h"

#include "platform/directory_entries.h"
#include "platform/list_row_delegate.h"
#include "platform/name_order.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

namespace tintora {

namespace {

// The ';'-separated patterns as one case-insensitive expression, compiled once per refill. A
// pattern ending in ".*" also matches names without that extension, so "*.*" lists every file
// and "notes.*" lists "notes" too.
class NameFilter {
public:
    explicit NameFilter(const QString& patterns)
    {
        QStringList alternatives;
        for (const QString& part : patterns.split(';', Qt::SkipEmptyParts)) {
            const QString pattern = part.trimmed();
            // "*" and "*.*" (the usual pattern) take every name; matching each would be for nothing.
            m_all = m_all || pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
            alternatives << QRegularExpression::wildcardToRegularExpression(pattern);
            if (pattern.endsWith(QLatin1String(".*")))
                alternatives << QRegularExpression::wildcardToRegularExpression(pattern.chopped(2));
        }
        m_expression = QRegularExpression(QStringLiteral("(?:%1)").arg(alternatives.join(QStringLiteral(")|(?:"))),
                                          QRegularExpression::CaseInsensitiveOption);
        m_none = alternatives.isEmpty();
    }

    bool matches(const QString& name) const { return m_all || (!m_none && m_expression.match(name).hasMatch()); }

private:
    QRegularExpression m_expression;
    bool m_all = false;
    bool m_none = false;
};

}  // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(m_rows = new ListRowDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedIndex() >= 0)
            emit clicked();
    });
    m_path = QDir::cleanPath(QDir::currentPath());
    refill();
}

void FileList::setPath(const QString& dir)
{
    m_path = QDir::cleanPath(QDir::current().absoluteFilePath(dir));
    refill();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refill();
}

QString FileList::path() const
{
    return m_path;
}

QString FileList::pattern() const
{
    return m_pattern;
}

int FileList::selectedIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void FileList::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    if (index == selectedIndex()) {
        // Setting the index counts as a click even when it does not move.
        emit clicked();
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    const int before = selectedIndex();
    QListWidget::mousePressEvent(event);
    // A click on the entry that is already selected changes no selection, yet is a click.
    const QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed && before >= 0 && row(pressed) == before
        && selectedIndex() == before)
        emit clicked();
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    // Qt makes the first entry current when the list takes the focus, so with nothing selected
    // an arrow would move on from it; starting from no current entry, the arrow selects the first.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && selectedIndex() < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QListWidget::keyPressEvent(event);
}

QString FileList::entry(int index) const
{
    const QListWidgetItem* found = item(index);
    return found ? found->text() : QString();
}

void FileList::refill()
{
    clear();
    const NameFilter filter(m_pattern);
    // Unreadable directories simply list nothing; the directory list reports them.
    QStringList names = entryNames(m_path, EntryKind::File);
    names.removeIf([&](const QString& name) { return !filter.matches(name); });
    sortIgnoringCase(names);
    m_rows->setEntries(names);
    addItems(names);
}

}  // namespace tintora
