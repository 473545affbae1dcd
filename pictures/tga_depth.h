#pragma once
// TGA pictures whose colors Qt's TGA reader does not give exactly.

#include <QByteArrayView>

namespace tintora {

// True for a TGA whose pixels or color map hold 15 or 16 bits a color: Qt 6.4's reader gives
// their 5-bit levels as they are, 0 to 31 for 0 to 255, and takes the top bit for alpha even
// where the header gives no alpha bits.
bool isHighColorTga(QByteArrayView bytes);

}  // namespace tintora
