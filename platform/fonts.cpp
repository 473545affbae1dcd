#include "platform/fonts.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace tintora {

int pixelSize(FontSize size)
{
    switch (size) {
    case FontSize::Small:
        return 11;
    case FontSize::Medium:
        return 13;
    case FontSize::Large:
        return 16;
    }
    return 11;
}

QFont uiFont(FontSize size, bool bold)
{
    // Naming the family with a sans-serif hint lets font matching fall back by itself;
    // asking the font database first would load every family at start-up.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize(size));
    font.setBold(bold);
    return font;
}

namespace {

QFont condensedTo(const QFont& font, int natural, int width)
{
    if (natural <= width || natural == 0) {
        return font;
    }
    // Captions were laid out for a narrower face; condense rather than cut them.
    QFont condensed = font;
    condensed.setStretch(std::max(70, width * 100 / natural));
    return condensed;
}

}  // namespace

QFont fittedFont(const QFont& font, const QString& text, int width)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : words) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return condensedTo(font, widest, width);
}

QFont fittedLineFont(const QFont& font, const QString& text, int width)
{
    return condensedTo(font, QFontMetrics(font).horizontalAdvance(text), width);
}

}  // namespace tintora
