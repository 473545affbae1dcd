#pragma once
// The part of a sheet that a view shows: its pixels, the rules applied when previewed, scaled by
// a whole zoom factor, with every changed pixel outlined on request.

#include "engine/conversion.h"
#include "pictures/hidden_pixels.h"

#include <QImage>
#include <QRect>

#include <span>

namespace tintora {

struct SheetPart {
    QRect source;  // in the picture's pixels, within it
    int zoom = 1;  // each picture pixel becomes zoom x zoom
    int rowsReady = 0;  // rows from the top that hold pixels yet; the others show GreyBackground
    std::span<const ConversionRule> rules;  // applied as convertColors applies them; none for the picture as it is
    bool outlineChanged = false;  // a line around every pixel whose color the rules change
    const HiddenPixels* hidden = nullptr;  // pixels that show no color, which no rule changes
};

// The part as a Format_RGB32 image of source.size() x zoom. Reads only the source rows of the
// picture (Format_RGB32), so a big sheet costs what is shown.
QImage renderSheetPart(const QImage& picture, const SheetPart& part);
// The same into `image`, whose memory is used again when it has the size already.
void renderSheetPart(const QImage& picture, const SheetPart& part, QImage& image);

}  // namespace tintora
