/*
 * Repeats pread and pwrite until the whole request is done, so a caller sees all bytes moved or a
 * failure whose errno systemReason() puts into words. The descriptor's own offset is neither used
 * nor moved.
 */
#include "cli/positioned_io.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tintora {

int openStreamedInput(const QString& name)
{
    return ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool readAt(int fd, char* into, std::int64_t size, std::int64_t at)
{
    // A call may move fewer bytes than asked: after 300 of 1000, the remaining 700 are read from
    // `at` + 300. Size 0 succeeds without a call.
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, static_cast<std::size_t>(size), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;  // the file was cut short meanwhile
            return false;
        }
        into += n;
        size -= n;
        at += n;
    }
    return true;
}

bool writeAt(int fd, const char* from, std::int64_t size, std::int64_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, from, static_cast<std::size_t>(size), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? ENOSPC : errno;
            return false;
        }
        from += n;
        size -= n;
        at += n;
    }
    return true;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace tintora
