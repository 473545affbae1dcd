#pragma once
// What the two dialogs' control tables share: their colors and their fit labels.

#include "platform/control_table.h"

#include <QColor>

#include <optional>

namespace tintora::dialog_layout {

inline const QColor Black(0, 0, 0);
inline const QColor Grey(128, 128, 128);
inline const QColor LightGrey(192, 192, 192);
inline const QColor Red(255, 0, 0);

// Every dialog label takes the size of its caption.
inline ControlSpec label(const char* name, QRect geometry, const char* caption, FontSize font, unsigned flags,
                         std::optional<QColor> text = {}, std::optional<QColor> back = {})
{
    return {name, ControlKind::Label, geometry, caption, font, flags | Fit, text, back, 0, {}};
}

}  // namespace tintora::dialog_layout
