// Fuzzes the road a file takes through `tintora recolor`: palette patch, or decode, recolor and
// encode, and what would be written read back against the pixels it must show.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/recolor_path_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tintora::fuzz::startFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tintora::fuzz;
    abortOnFault("recolor path", followRecolorPath(writeFuzzInput(data, size), FuzzMaxPixels));
    return 0;
}
