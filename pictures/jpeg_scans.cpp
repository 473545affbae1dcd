#include "pictures/jpeg_scans.h"

#include <cstring>

namespace tintora {
namespace {

constexpr unsigned char Marker = 0xFF;
constexpr unsigned char StartOfScan = 0xDA;
constexpr unsigned char EndOfImage = 0xD9;

bool isStandalone(unsigned char marker)
{
    // Restarts, start of image and the temporary marker have no length of their own.
    return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01;
}

}  // namespace

int jpegScanCount(const QByteArray& bytes, int enough)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype at = 0;
    while (scans < enough && at + 1 < size) {
        if (p[at] != Marker) {
            // Entropy-coded data, or stray bytes between segments.
            const void* next = std::memchr(p + at, Marker, static_cast<std::size_t>(size - at));
            at = next != nullptr ? static_cast<const unsigned char*>(next) - p : size;
            continue;
        }
        const unsigned char marker = p[at + 1];
        if (marker == Marker || marker == 0x00 || isStandalone(marker)) {
            at += marker == Marker ? 1 : 2;  // fill byte, stuffed zero, or a marker alone
            continue;
        }
        if (marker == EndOfImage || at + 3 >= size) {
            break;
        }
        scans += marker == StartOfScan;
        at += 2 + ((qsizetype{p[at + 2]} << 8) | p[at + 3]);
    }
    return scans;
}

}  // namespace tintora
