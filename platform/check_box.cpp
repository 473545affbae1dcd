#include "platform/check_box.h"

#include "platform/fonts.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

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
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);

    // The style's indicator may be taller than the 13-px rows of the grid; it shrinks to fit.
    QStyleOptionButton indicator = option;
    const int side = std::min(height(), style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this));
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    indicator.rect.setSize({side, side});
    indicator.rect.moveTop((height() - side) / 2);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    // The caption keeps the box's size and its one line; one too wide for it is condensed, not cut.
    const QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    const QFont fitted = fittedLineFont(font(), text(), textArea.width());
    painter.setFont(fitted);
    option.fontMetrics = QFontMetrics(fitted);
    QStyleOptionButton caption = option;
    caption.rect = textArea;
    painter.drawControl(QStyle::CE_CheckBoxLabel, caption);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace tintora
