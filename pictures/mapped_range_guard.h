#pragma once
// Mapped file ranges that survive their file being cut short by another program.

#include <cstddef>
#include <optional>

namespace tintora {

// Until released, a page of the range past the file's new end reads as zeros instead of
// killing the process with SIGBUS. Nothing when every guard is taken.
std::optional<int> guardMappedRange(const void* begin, std::size_t size);

// Whether a page of the guarded range was past the file's end when it was read.
bool guardedRangeWasCut(int guard);

void releaseMappedRange(int guard);

}  // namespace tintora
