#pragma once
// Single- and multi-line text boxes.

#include <QFrame>
#include <QLineEdit>
#include <QTextLayout>

#include <memory>
#include <vector>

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

// A word-wrapping box without scroll bars that shows its text and hands it back exactly as given.
// It draws what a plain-text editor draws, with no editor behind it: the program's one multi-line
// box is the disabled help panel, and an editor's document, scroll bars and cursor would cost
// start-up time and memory for nothing anyone can do with them. The user cannot edit it.
class MultiLineTextBox : public QFrame {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent);

    // Keeps the text as given (CR LF line ends included) and shows its lines.
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    // The lines as shown: one layout for each line of the text, wrapped at the box's width.
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const QTextLayout& lineLayout(int line) const { return *m_lines.at(static_cast<std::size_t>(line)); }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The text with LF line ends, a line of it to a paragraph.
    QString shownText() const;
    // The width each line wraps at.
    qreal lineRoom() const;
    void layOutLines();

    QString m_text;
    qreal m_laidOutRoom = -1;
    std::vector<std::unique_ptr<QTextLayout>> m_lines;
};

}  // namespace tintora
