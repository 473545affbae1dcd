/*
 * Paints a push button in two passes over one style option: the style's bevel first, then the
 * wrapped caption inside the contents area the style reports.
 */
#include "platform/button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tintora {

Button::Button(QWidget* parent) : QPushButton(parent)
{
    // In a dialog a QPushButton is auto-default unless told otherwise, and would take Enter.
    setAutoDefault(false);
    setDefault(false);
}

void Button::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Taken before the option's text is cleared, or nothing would be left to draw.
    const QString caption = option.text;
    // The style draws the bevel only; the caption is drawn here so that it can wrap.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed or checked caption shifts with the bevel.
    if (isDown() || isChecked()) {
        textArea.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.drawText(textArea, Qt::TextWordWrap | Qt::AlignCenter, caption);
}

}  // namespace tintora
