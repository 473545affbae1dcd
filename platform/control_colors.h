#pragma once
// The few caption and face colors the windows' tables use.

#include <QColor>

namespace tintora::controlColors {

inline const QColor Black(0, 0, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 128, 0);
inline const QColor Blue(0, 0, 192);
inline const QColor Grey(128, 128, 128);
inline const QColor LightGrey(192, 192, 192);

}  // namespace tintora::controlColors
