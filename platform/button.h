#pragma once
// A command button whose caption wraps onto two lines when it is wider than the button.

#include <QPushButton>

namespace tintora {

// Click is clicked(); never a default button, so Enter presses nothing.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintora
