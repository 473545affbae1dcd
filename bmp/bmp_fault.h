#pragma once
// Faults the BMP reader's parts hand to one another.

#include "bmp/bmp.h"

namespace tintora::bmp {

// Success, or the fault that stops decoding.
using Check = Result<void, BmpFault>;

inline BmpFault damaged(const QString& detail) { return {BmpFaultKind::Damaged, detail}; }
inline BmpFault unsupported(const QString& detail) { return {BmpFaultKind::Unsupported, detail}; }
inline BmpFault tooLarge(qint64 width, qint64 height)
{
    return {BmpFaultKind::TooLarge, QStringLiteral("%1 x %2 pixels").arg(width).arg(height)};
}
inline BmpFault cutShort() { return damaged(QStringLiteral("the file is cut short")); }

}  // namespace tintora::bmp
