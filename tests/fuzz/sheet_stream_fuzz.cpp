// Fuzzes the band-by-band ways of big sheets (24-bit BMP, PNG) against the picture read whole:
// what they recolor, count and cut out must be what the whole picture gives.

#include "pictures/png_chunks.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/sheet_stream_check.h"

#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A PNG's chunks with their checksums made right, so that most mutations reach the pixels and
// the chunks behind them instead of ending at the first checksum. An input of odd length is left
// as it is, so that wrong checksums are still met.
std::vector<std::uint8_t> withPngChecksums(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 || size % 2 == 1) {
        return bytes;
    }
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::size_t length = qFromBigEndian<quint32>(bytes.data() + at);
        if (length > size - at - 12) {
            break;
        }
        const auto* chunk = reinterpret_cast<const char*>(bytes.data() + at + 4);
        qToBigEndian(tintora::pngChunkCrc(QByteArrayView(chunk, 4), QByteArrayView(chunk + 4, static_cast<qsizetype>(length))),
                     bytes.data() + at + 8 + length);
        at += 12 + length;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tintora::fuzz::startFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tintora::fuzz;
    // Big pictures take long under the sanitizers and find nothing small ones do not.
    constexpr std::int64_t MaxPixels = std::int64_t{1} << 20;
    const std::vector<std::uint8_t> bytes = withPngChecksums(data, size);
    const QString input = writeFuzzInput(bytes.data(), bytes.size());
    if (const QString fault = followSheetStreams(input, fuzzPath(QStringLiteral("written")), MaxPixels); !fault.isEmpty()) {
        std::fprintf(stderr, "sheet stream fault: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
