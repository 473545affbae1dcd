// Fuzzes the band-by-band ways of big sheets (24-bit BMP, PNG) against the picture read whole:
// what they recolor, count and cut out must be what the whole picture gives.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/sheet_stream_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tintora::fuzz::startFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tintora::fuzz;
    const QString written = fuzzPath(QStringLiteral("written"));
    abortOnFault("sheet stream", followSheetStreams(writeFuzzInput(data, size), written, FuzzMaxPixels));
    return 0;
}
