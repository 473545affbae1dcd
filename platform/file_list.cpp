#include "platform/file_list.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace tintora {

namespace {

QRegularExpression wildcard(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

// A pattern ending in ".*" also matches names without that extension, so "*.*"
// lists every file and "notes.*" lists "notes" too.
bool matchesOne(const QString& name, const QString& pattern)
{
    if (wildcard(pattern).match(name).hasMatch())
        return true;
    return pattern.endsWith(QLatin1String(".*"))
        && wildcard(pattern.chopped(2)).match(name).hasMatch();
}

// Several patterns are separated by ';'.
bool matches(const QString& name, const QString& patterns)
{
    const QStringList parts = patterns.split(';', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QString& part) { return matchesOne(name, part.trimmed()); });
}

bool lessIgnoringCase(const QString& a, const QString& b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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

int FileList::count() const
{
    return QListWidget::count();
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
    // Unreadable directories simply list nothing; the directory list reports them.
    QStringList names = QDir(m_path).entryList(QDir::Files);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [this](const QString& name) { return !matches(name, m_pattern); }),
                names.end());
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    addItems(names);
}

}  // namespace tintora
