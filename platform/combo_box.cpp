#include "platform/combo_box.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace tintora {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
    connect(this, &QComboBox::activated, this, &ComboBox::activatedBy);
}

// QComboBox also reports an activation when typing ends (Enter or leaving the field)
// on a text equal to an item; only picks count here.
void ComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QScopedValueRollback typing(m_typingEnds, m_typingEnds || ends);
    QComboBox::keyPressEvent(event);
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    const QScopedValueRollback typing(m_typingEnds, true);
    QComboBox::focusOutEvent(event);
}

void ComboBox::activatedBy(int index)
{
    if (m_typingEnds) {
        return;
    }
    setEditText(itemText(index));
    emit itemPicked();
}

QString ComboBox::text() const
{
    return currentText();
}

void ComboBox::setText(const QString& text)
{
    setEditText(text);
}

void ComboBox::setItems(const QStringList& items)
{
    const QString kept = text();
    clear();
    addItems(items);
    setEditText(kept);
}

}  // namespace tintora
