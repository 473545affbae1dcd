#include "platform/text_box.h"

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

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    // A narrow margin: Qt does not wrap a line whose only break follows its leading spaces, so an
    // indented word near the right edge has to fit inside it.
    document()->setDocumentMargin(1);
    // Painting its whole rectangle (in its face color, which the frame leaves showing) makes
    // it opaque to Qt, which then skips whatever lies beneath it, e.g. the grid under the help panel.
    setAutoFillBackground(true);
}

void MultiLineTextBox::setText(const QString& text)
{
    m_text = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
}

QString MultiLineTextBox::text() const
{
    if (!document()->isModified()) {
        return m_text;
    }
    QString edited = toPlainText();
    edited.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return edited;
}

}  // namespace tintora
