#include "platform/text_box.h"

#include <QEvent>
#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace tintora {

// Cuts an edit that leaves the box longer than it may be, keeping what fits of the insertion
// (which ends at the cursor), as typing it character by character would. A text set by code
// arrives unmodified (setText clears the flag, every edit of the user's sets it) and is kept whole.
class TextBox::TypingLimit : public QValidator {
public:
    explicit TypingLimit(TextBox* box) : QValidator(box), m_box(box)
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!m_box->isModified()) {
            m_box->m_codeLength = static_cast<int>(input.size());
            return Acceptable;
        }
        const int excess = static_cast<int>(input.size()) - m_box->allowedLength();
        if (excess <= 0)
            return Acceptable;
        if (excess > pos)
            return Invalid;
        QString cut = input;
        cut.remove(pos - excess, excess);
        // Nothing of it fits: refusing the edit leaves the text, its signals and undo untouched.
        if (cut == m_shown)
            return Invalid;
        input = cut;
        pos -= excess;
        return Acceptable;
    }

private:
    TextBox* m_box;
    QString m_shown;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TypingLimit(this));
    // Once the user shortens a long text set by code, it may not grow back past the limit.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& edited) { m_codeLength = std::min<int>(m_codeLength, edited.size()); });
}

void TextBox::setTypingLimit(int maxChars)
{
    m_limit = std::max(0, maxChars);
}

void TextBox::setCentered(bool centered)
{
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

int TextBox::allowedLength() const
{
    return m_limit == 0 ? maxLength() : std::max(m_limit, m_codeLength);
}

namespace {

// Room kept free around the text, as a text editor's document margin. Narrow, because a line
// does not wrap where its only break follows its leading spaces, so an indented word near the
// right edge has to fit inside it.
constexpr qreal TextMargin = 1;

// Breaks the paragraph into lines of the given width, each under the one before; gives their height.
qreal wrapParagraph(QTextLayout& layout, qreal room)
{
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(room);
        line.setPosition(QPointF(TextMargin, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Painting its whole rectangle (in its face color, which the frame leaves showing) makes
    // it opaque to Qt, which then skips whatever lies beneath it, e.g. the grid under the help panel.
    setAutoFillBackground(true);
}

void MultiLineTextBox::setText(const QString& text)
{
    m_text = text;
    // What a screen reader reads, as it would read an editor's text.
    setAccessibleDescription(shownText());
    layOutLines();
    update();
}

QString MultiLineTextBox::shownText() const
{
    QString shown = m_text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

void MultiLineTextBox::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOutLines();
    }
}

void MultiLineTextBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A hidden box gets its resize when it is first shown, after its text is laid out at its size.
    if (lineRoom() != m_laidOutRoom) {
        layOutLines();
    }
}

qreal MultiLineTextBox::lineRoom() const
{
    return contentsRect().width() - 2 * TextMargin;
}

// Each line of the text is a paragraph, wrapped at word boundaries to the room inside the frame,
// the paragraphs stacked one under the other.
void MultiLineTextBox::layOutLines()
{
    m_lines.clear();
    const qreal room = lineRoom();
    m_laidOutRoom = room;
    if (m_text.isEmpty()) {
        return;
    }
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    qreal top = TextMargin;
    const QString shown = shownText();
    for (const QStringView paragraph : QStringView(shown).split(QLatin1Char('\n'))) {
        auto& layout = *m_lines.emplace_back(std::make_unique<QTextLayout>(paragraph.toString(), font()));
        layout.setTextOption(wrapping);
        layout.setCacheEnabled(true);
        layout.setPosition(QPointF(0, top));
        top += wrapParagraph(layout, room);
    }
}

void MultiLineTextBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, palette().base());
    painter.setClipRect(inside);
    painter.setPen(palette().text().color());
    for (const auto& layout : m_lines) {
        layout->draw(&painter, inside.topLeft());
    }
}

}  // namespace tintora
