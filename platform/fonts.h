#pragma once
// The user-interface fonts.

#include <QFont>

namespace tintora {

// 8.25 pt (11 px), 9.75 pt (13 px) and 12 pt (16 px).
enum class FontSize { Small, Medium, Large };

// Liberation Sans at the size's pixel height, the system sans-serif where it is missing.
QFont uiFont(FontSize size = FontSize::Small, bool bold = false);

// The font, condensed where the widest word of text is wider than width, so that it fits.
QFont fittedFont(const QFont& font, const QString& text, int width);

// The font, condensed where text, kept on one line, is wider than width.
QFont fittedLineFont(const QFont& font, const QString& text, int width);

// The pixel height of a size.
int pixelSize(FontSize size);

}  // namespace tintora
