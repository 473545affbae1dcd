// Fuzzes the whole road a file takes: bytes, picture, top-left tile, census, conversion,
// saved BMP, and the saved file read back.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/picture_path_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tintora::fuzz::startFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tintora::fuzz;
    const QString input = writeFuzzInput(data, size);
    abortOnFault("picture path", followPicturePath(input, fuzzPath(QStringLiteral("output.bmp"))).fault);
    return 0;
}
