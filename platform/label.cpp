/*
 * Shows plain text in one of two modes. A fit label resizes itself through fitToCaption whenever
 * its caption, mode or font changes, and leaves painting to QLabel. A boxed label keeps its size
 * and paints its own wrapped text.
 */
#include "platform/label.h"

#include "platform/fonts.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace tintora {

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    fitToCaption();
}

QString Label::caption() const
{
    return text();
}

void Label::setFit(bool fit)
{
    m_fit = fit;
    // Without wrapping, adjustSize takes the width of the unbroken line. Going back to boxed keeps
    // the last fitted size.
    setWordWrap(!fit);
    fitToCaption();
}

void Label::setCentered(bool centered)
{
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

void Label::setColors(std::optional<QColor> text, std::optional<QColor> back)
{
    QPalette colors = palette();
    if (text) {
        colors.setColor(QPalette::WindowText, *text);
    }
    if (back) {
        colors.setColor(QPalette::Window, *back);
    }
    setPalette(colors);
    setAutoFillBackground(back.has_value());
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToCaption();
    }
}

void Label::paintEvent(QPaintEvent* event)
{
    if (m_fit) {
        QLabel::paintEvent(event);
        return;
    }
    // A boxed caption keeps its box; a word too wide for it is condensed, not cut.
    QPainter painter(this);
    // A 120 px word in a 100 px box gets stretch 100 * 100 / 120 = 83; the floor is 70. Only the
    // painter takes this font: set on the label, it would raise FontChange.
    painter.setFont(fittedFont(font(), text(), contentsRect().width()));
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextWordWrap, palette(),
                          isEnabled(), text(), foregroundRole());
}

void Label::fitToCaption()
{
    // A child's adjustSize keeps its top-left; the parent clips what passes its edge.
    if (m_fit) {
        adjustSize();
    }
}

}  // namespace tintora
