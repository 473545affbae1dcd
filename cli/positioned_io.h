#pragma once
// Whole reads and writes at a file position, and the system's reason for a failed one, for the
// sheets that are streamed band by band.

#include <QString>

#include <cstdint>

namespace tintora {

// The input opened for streaming, or -1: without blocking, as the ordinary reader opens, since
// the name may be a pipe.
int openStreamedInput(const QString& name);

// All `size` bytes at `at` read into `into`; false with errno set, EIO where the file ends first.
bool readAt(int fd, char* into, std::int64_t size, std::int64_t at);

// All `size` bytes of `from` written at `at`; false with errno set, ENOSPC where nothing was taken.
bool writeAt(int fd, const char* from, std::int64_t size, std::int64_t at);

// The system's words for an errno value.
QString systemReason(int error);

}  // namespace tintora
