#pragma once
// Static text: either sized to its caption ("fit") or wrapped inside its box.

#include <QColor>
#include <QLabel>

#include <optional>

namespace tintora {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const;

    // A fit label takes its caption's size, keeping its top-left; others word-wrap.
    void setFit(bool fit);
    bool fit() const { return m_fit; }

    // Centers the caption horizontally (for wrapped headings).
    void setCentered(bool centered);

    // Text and back colors; nullopt keeps the platform's.
    void setColors(std::optional<QColor> text, std::optional<QColor> back);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToCaption();

    bool m_fit = false;
};

}  // namespace tintora
