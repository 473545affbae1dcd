// Fuzzes the band-by-band ways of big sheets (24-bit BMP, PNG) against the picture read whole:
// what they recolor, count and cut out must be what the whole picture gives.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/sheet_stream_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    const QString input = writeFuzzInput(data, size);
    if (const QString fault = followSheetStreams(input, fuzzPath(QStringLiteral("written")), MaxPixels); !fault.isEmpty()) {
        std::fprintf(stderr, "sheet stream fault: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
