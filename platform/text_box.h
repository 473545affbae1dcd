#pragma once
// Single- and multi-line text boxes.

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tintora {

// A one-line box whose typing limit binds the user only: text set by code (QLineEdit::setText)
// is kept whole, whatever the limit.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);

    // At most maxChars typed, pasted or dropped characters; 0 means no limit.
    void setTypingLimit(int maxChars);
    int typingLimit() const { return m_limit; }

    void setCentered(bool centered);

    // The longest text the user may leave in the box now.
    int allowedLength() const;

private:
    class TypingLimit;

    int m_limit = 0;
    int m_codeLength = 0;
};

// A word-wrapping box without scroll bars that hands back its text exactly as given.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent);

    // Keeps the text as given (CR LF line ends included) and shows its lines.
    void setText(const QString& text);
    // The text as last set, or as the user edited it (with CR LF line ends).
    QString text() const;

private:
    QString m_text;
};

}  // namespace tintora
