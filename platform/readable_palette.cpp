#include "platform/readable_palette.h"

namespace tintora {

QPalette withReadableDisabledText(QPalette palette)
{
    // 72 on the style's light grey (239) is about 8 : 1, so even the anti-aliased strokes of the
    // small 11-px digits stay above 4.5 : 1; the style's own disabled grey is 1.5 : 1.
    const QColor text(72, 72, 72);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, text);
    }
    return palette;
}

}  // namespace tintora
