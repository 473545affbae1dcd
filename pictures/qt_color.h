#pragma once
// Conversions between our ColorValue (red in the low byte) and Qt's 0xAARRGGBB.

#include "engine/color.h"

#include <QImage>
#include <QRgb>

namespace tintora {

// The opaque Qt color of a ColorValue.
constexpr QRgb toQRgb(ColorValue color)
{
    const auto c = static_cast<QRgb>(color);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The ColorValue of a Qt color; alpha is dropped, never composited.
constexpr ColorValue fromQRgb(QRgb rgb)
{
    return static_cast<ColorValue>(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

// The picture as Format_RGB32 where every pixel keeps its stored RGB whatever its alpha.
QImage opaqueRgb32(const QImage& picture);

}  // namespace tintora
