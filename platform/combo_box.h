#pragma once
// An editable text field with a fixed, unsorted drop-down list.

#include <QComboBox>

namespace tintora {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);

    // The field's text, typed or picked.
    QString text() const;
    void setText(const QString& text);
    // Replaces the list; the field's text stays.
    void setItems(const QStringList& items);

signals:
    // The user picked an item; the text is that item by now. Typing never raises it.
    void itemPicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void activatedBy(int index);

    bool m_typingEnds = false;
};

}  // namespace tintora
