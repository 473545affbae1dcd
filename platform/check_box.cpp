#include "platform/check_box.h"

#include "platform/fonts.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tintora {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

int CheckBox::value() const
{
    return isChecked() ? 1 : 0;
}

void CheckBox::setValue(int value)
{
    setChecked(value != 0);
}

void CheckBox::paintEvent(QPaintEvent*)
{
    // The caption keeps the box's size; one too wide for it is condensed, not cut.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    const QFont fitted = fittedFont(font(), text(), textArea.width());
    QStylePainter painter(this);
    painter.setFont(fitted);
    option.fontMetrics = QFontMetrics(fitted);
    painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace tintora
