#include "platform/directory_list.h"

#include "platform/directory_entries.h"
#include "platform/drives.h"
#include "platform/list_row_delegate.h"
#include "platform/name_order.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace tintora {

namespace {

constexpr int IndentPerLevel = 8;

// The levels of the path open, each one step further right, and the subdirectories closed,
// one step beyond the last level, so that the path reads as a tree. The icons come from here
// rather than from each item, which a folder of many subdirectories would pay for.
class DirectoryRows : public ListRowDelegate {
public:
    DirectoryRows(QListWidget* list, const std::vector<QString>& levels)
        : ListRowDelegate(list)
        , m_levels(levels)
        , m_open(list->style()->standardIcon(QStyle::SP_DirOpenIcon))
        , m_closed(list->style()->standardIcon(QStyle::SP_DirClosedIcon))
    {
    }

protected:
    int indentOf(int row) const override { return std::min(row, levelCount()) * IndentPerLevel; }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        ListRowDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = index.row() < levelCount() ? m_open : m_closed;
        option->decorationSize = option->decorationSize.boundedTo(option->icon.actualSize(option->decorationSize));
    }

private:
    int levelCount() const { return static_cast<int>(m_levels.size()); }

    const std::vector<QString>& m_levels;
    QIcon m_open;
    QIcon m_closed;
};

// The directories from the drive's root down to dir, each with its shown name.
std::vector<std::pair<QString, QString>> ancestorsOf(const QString& dir)
{
    QString root = driveRootOf(dir);
    if (root.isEmpty())
        root = QDir::rootPath();
    std::vector<std::pair<QString, QString>> levels{{root, QDir::toNativeSeparators(root)}};
    const QString relative = QDir(root).relativeFilePath(dir);
    QString walked = root;
    for (const QString& name : relative.split('/', Qt::SkipEmptyParts)) {
        if (name == QLatin1String("."))
            continue;
        walked = QDir(walked).filePath(name);
        levels.emplace_back(walked, name);
    }
    return levels;
}

}  // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(m_rows = new DirectoryRows(this, m_levels));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openItem);
    m_path = QDir::cleanPath(QDir::currentPath());
    fill();
}

QString DirectoryList::path() const
{
    return m_path;
}

void DirectoryList::setPath(const QString& pathOrDriveText)
{
    // A drive's text wins over the same text read as a path: the drive list reports "/" for the root drive.
    const std::optional<Drive> drive = driveFromText(pathOrDriveText);
    const bool isDrive = drive && (pathOrDriveText == driveText(*drive) || pathOrDriveText == drive->root);
    open(isDrive ? currentDirectoryOf(pathOrDriveText) : pathOrDriveText);
}

void DirectoryList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens the directory and goes no further, so no default button fires.
        if (QListWidgetItem* item = currentItem())
            openItem(item);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool DirectoryList::open(const QString& dir)
{
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(dir));
    if (const DirectoryChange usable = checkDirectory(target); !usable) {
        emit refused(usable.fault());
        return false;
    }
    const bool moved = target != m_path;
    m_path = target;
    fill();
    if (moved)
        emit changed();
    return true;
}

void DirectoryList::openItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const auto level = static_cast<std::size_t>(row(item));
    open(level < m_levels.size() ? m_levels[level] : QDir(m_path).filePath(item->text()));
}

void DirectoryList::fill()
{
    clear();
    m_levels.clear();
    QStringList levelNames;
    for (auto& [dirPath, name] : ancestorsOf(m_path)) {
        m_levels.push_back(std::move(dirPath));
        levelNames << std::move(name);
    }
    QStringList names = entryNames(m_path, EntryKind::Directory);
    sortIgnoringCase(names);
    // Added in two batches: one item at a time, each insertion costs Qt more as the list grows.
    m_rows->setEntries(levelNames + names);
    addItems(levelNames);
    addItems(names);
    setCurrentRow(static_cast<int>(m_levels.size()) - 1);
}

}  // namespace tintora
