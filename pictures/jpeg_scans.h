#pragma once
// Counting the scans of a JPEG file before it is decoded.

#include <QByteArray>

namespace tintora {

// A progressive JPEG needs a dozen scans or so; each one costs a pass over the whole picture,
// so thousands of them keep a decoder busy for minutes. More than this is refused unread.
inline constexpr int MostJpegScans = 1000;

// How many scans (start-of-scan segments) the JPEG bytes hold, counting no further than
// `enough`. Bytes cut short give the scans found so far.
int jpegScanCount(const QByteArray& bytes, int enough);

}  // namespace tintora
