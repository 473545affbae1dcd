#include "platform/directory_list.h"

#include "platform/drives.h"
#include "platform/message_box.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tintora {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;

// Shifts each entry right by its depth, so the path reads as a tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + indentOf(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
    }

private:
    static int indentOf(const QModelIndex& index)
    {
        return index.data(DepthRole).toInt() * IndentPerLevel;
    }
};

bool lessIgnoringCase(const QString& a, const QString& b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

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
    setItemDelegate(new IndentDelegate(this));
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
    const QString problem = directoryProblem(target);
    if (!problem.isEmpty()) {
        showMessage(window(), QStringLiteral("Directory"),
                    QStringLiteral("The directory \"%1\" cannot be opened: %2.")
                        .arg(QDir::toNativeSeparators(target), problem));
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
    if (item)
        open(item->data(PathRole).toString());
}

void DirectoryList::fill()
{
    clear();
    const auto ancestors = ancestorsOf(m_path);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const auto& [dirPath, name] : ancestors) {
        auto* item = new QListWidgetItem(openIcon, name, this);
        item->setData(PathRole, dirPath);
        item->setData(DepthRole, depth++);
    }
    setCurrentRow(count() - 1);

    QStringList names = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(closedIcon, name, this);
        item->setData(PathRole, QDir(m_path).filePath(name));
        item->setData(DepthRole, depth);
    }
}

}  // namespace tintora
