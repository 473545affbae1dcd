#pragma once
// A check box read and set as 1 (checked) or 0 (unchecked).

#include <QCheckBox>

namespace tintora {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent);

    // 1 when checked, 0 when not.
    int value() const;
    // Any value but 0 checks the box.
    void setValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tintora
