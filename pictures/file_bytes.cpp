#include "pictures/file_bytes.h"

#include "pictures/mapped_range_guard.h"

#include <QVariant>

#include <algorithm>

namespace tintora {

namespace {

// Below this, reading costs less than setting up a mapping.
constexpr qint64 MapFromBytes = qint64{1} << 20;

constexpr const char* GuardProperty = "tintoraMappedRangeGuard";

// Another program may cut the file short while it is mapped (an editor saving in place); the
// guard keeps that from killing the process, for as long as the mapping lives.
const uchar* guardedMap(QFile& file, qint64 size)
{
    uchar* mapped = file.map(0, size);
    if (!mapped) {
        return nullptr;
    }
    const std::optional<int> guard = guardMappedRange(mapped, static_cast<std::size_t>(size));
    if (!guard) {
        file.unmap(mapped);
        return nullptr;
    }
    file.setProperty(GuardProperty, *guard);
    QObject::connect(&file, &QIODevice::aboutToClose, [&file, guard = *guard] {
        releaseMappedRange(guard);
        file.setProperty(GuardProperty, QVariant());
    });
    return mapped;
}

}  // namespace

QByteArray fileBytes(QFile& file, qint64 limit)
{
    const qint64 size = file.size();
    if (size >= MapFromBytes && size <= limit) {
        if (const uchar* mapped = guardedMap(file, size)) {
            return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
        }
    }
    // QIODevice::read allocates all it is asked for, so ask for what the file holds.
    return file.read(std::min(size, limit) + 1);
}

bool fileBytesCut(const QFile& file)
{
    const QVariant guard = file.property(GuardProperty);
    return guard.isValid() && guardedRangeWasCut(guard.toInt());
}

}  // namespace tintora
