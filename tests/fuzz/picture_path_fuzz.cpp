// Fuzzes the whole road a file takes: bytes, picture, top-left tile, census, conversion,
// saved BMP, and the saved file read back.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/picture_path_check.h"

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
    const auto result = followPicturePath(writeFuzzInput(data, size), fuzzPath(QStringLiteral("output.bmp")));
    if (!result.fault.isEmpty()) {
        std::fprintf(stderr, "picture path fault: %s\n", qPrintable(result.fault));
        std::abort();
    }
    return 0;
}
