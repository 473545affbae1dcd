#include "platform/list_row_delegate.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>

#include <array>

namespace tintora {

namespace {

// Text widths as the sum of each character's advance: fast enough for every name of a large
// folder, and close enough to find the widest one, which the style then measures itself.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : m_metrics(font) { m_latin1.fill(-1); }

    int of(const QString& text)
    {
        int width = 0;
        for (const QChar c : text) {
            if (c.unicode() >= m_latin1.size())
                return m_metrics.horizontalAdvance(text);
            int& advance = m_latin1[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 256> m_latin1;
};

}  // namespace

ListRowDelegate::ListRowDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list)
{
    list->setUniformItemSizes(true);
    list->installEventFilter(this);
}

void ListRowDelegate::setEntries(QStringList entries)
{
    m_entries = std::move(entries);
    m_rowSize = QSize();
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + indentOf(index.row()));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (!m_rowSize.isValid())
        m_rowSize = measureRows(option);
    return m_rowSize;
}

bool ListRowDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_rowSize = QSize();
    // Not the base's filter: that one is for editors, and the list is none.
    return QObject::eventFilter(watched, event);
}

QSize ListRowDelegate::measureRows(const QStyleOptionViewItem& option) const
{
    if (m_entries.isEmpty())
        return {};
    TextWidths widths(option.font);
    int widestRow = 0;
    int widest = -1;
    for (int row = 0; row < m_entries.size(); ++row) {
        const int width = indentOf(row) + widths.of(m_entries[row]);
        if (width > widest) {
            widest = width;
            widestRow = row;
        }
    }
    const QSize hint = QStyledItemDelegate::sizeHint(option, m_list->model()->index(widestRow, 0));
    return {hint.width() + indentOf(widestRow), hint.height()};
}

int ListRowDelegate::indentOf(int) const
{
    return 0;
}

}  // namespace tintora
