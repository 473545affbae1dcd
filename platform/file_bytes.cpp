#include "platform/file_bytes.h"

#include <algorithm>

namespace tintora {

namespace {

// Below this, reading costs less than setting up a mapping.
constexpr qint64 MapFromBytes = qint64{1} << 20;

}  // namespace

QByteArray fileBytes(QFile& file, qint64 limit)
{
    const qint64 size = file.size();
    if (size >= MapFromBytes && size <= limit) {
        if (const uchar* mapped = file.map(0, size)) {
            return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
        }
    }
    // QIODevice::read allocates all it is asked for, so ask for what the file holds.
    return file.read(std::min(size, limit) + 1);
}

}  // namespace tintora
