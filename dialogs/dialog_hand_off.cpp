/*
 * Keeps the text that a dialog's button hands off, copying it to the clipboard as well, and later
 * tells a picked name from a cancel by comparing it with the cancel text.
 */
#include "dialogs/dialog_hand_off.h"

#include "platform/clipboard.h"

#include <utility>

namespace tintora {

QString loadCancelText()
{
    return QStringLiteral("AbortLoading");
}

QString saveCancelText()
{
    return QStringLiteral("AbortSaving");
}

DialogHandOff::DialogHandOff(QString cancelText) : m_cancelText(std::move(cancelText)) {}

void DialogHandOff::handOff(const QString& text)
{
    clipboardSetText(text);
    // A later hand-off replaces an earlier one.
    m_text = text;
}

void DialogHandOff::handOffCancel()
{
    handOff(m_cancelText);
}

std::optional<QString> DialogHandOff::name() const
{
    // Only the whole text, letter case included, is a cancel.
    if (!m_text || *m_text == m_cancelText) {
        // With the load dialog's text, "AbortLoading" ends here while "abortloading" comes back as
        // a name.
        return std::nullopt;
    }
    return m_text;
}

}  // namespace tintora
