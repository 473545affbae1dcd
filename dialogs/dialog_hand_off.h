#pragma once
// How a file dialog hands its result back to the window that showed it.

#include <QString>

#include <optional>

namespace tintora {

// The load dialog's cancel text.
QString loadCancelText();
// The save dialog's cancel text.
QString saveCancelText();

// One showing's result. The dialog's buttons put their text on the system clipboard, so
// that other programs can paste it, and here, so that the caller never depends on a
// clipboard that anyone may change meanwhile.
class DialogHandOff {
public:
    explicit DialogHandOff(QString cancelText);

    const QString& cancelText() const { return m_cancelText; }

    // Hands off text: the clipboard's plain text and this showing's result.
    void handOff(const QString& text);
    // Hands off the cancel text.
    void handOffCancel();

    // Whether a button handed anything off (a close through the frame does not).
    bool handedOff() const { return m_text.has_value(); }
    // The handed-off name; nullopt for nothing handed off or the exact cancel text.
    std::optional<QString> name() const;

private:
    QString m_cancelText;
    std::optional<QString> m_text;
};

}  // namespace tintora
