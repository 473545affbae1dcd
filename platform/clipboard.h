#pragma once
// The system clipboard's plain text.

#include <QString>

namespace tintora {

// Replaces the clipboard's text.
void clipboardSetText(const QString& text);
// The clipboard's text, or the empty text if it holds none.
QString clipboardGetText();

}  // namespace tintora
