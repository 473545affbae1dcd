/*
 * Uses the Clipboard mode alone, so the X11 mouse selection is neither read nor changed; needs a
 * QGuiApplication.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tintora {

void clipboardSetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString clipboardGetText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

}  // namespace tintora
