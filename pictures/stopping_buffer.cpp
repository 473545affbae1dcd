/*
 * Serves bytes held in memory as a read-only device whose reads start failing once the reading
 * thread's watch says the read was given up.
 */
#include "pictures/stopping_buffer.h"

#include "pictures/timed_read.h"

#include <algorithm>
#include <cstring>

namespace tintora {
StoppingBuffer::StoppingBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool StoppingBuffer::open(OpenMode mode)
{
    // Unbuffered: the decoder's own buffer is the only copy of the bytes it reads.
    return (mode & ~QIODevice::Unbuffered) == QIODevice::ReadOnly && QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 StoppingBuffer::size() const
{
    return m_bytes.size();
}

qint64 StoppingBuffer::readData(char* data, qint64 maxSize)
{
    // Asked on each call, so a decoder learns of it at its next piece.
    if (readGivenUp()) {
        setErrorString(QStringLiteral("the read was given up"));
        return -1;
    }
    // With 100 bytes, position 90 and maxSize 64 this is 10; at the end it is 0.
    const qint64 n = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
    std::memcpy(data, m_bytes.constData() + pos(), static_cast<std::size_t>(n));
    return n;
}

qint64 StoppingBuffer::writeData(const char*, qint64)
{
    return -1;
}

}  // namespace tintora
