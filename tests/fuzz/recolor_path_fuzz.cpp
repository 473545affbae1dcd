// Fuzzes the road a file takes through `tintora recolor`: palette patch, or decode, recolor and
// encode, and what would be written read back against the pixels it must show.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/recolor_path_check.h"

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
    if (const QString fault = followRecolorPath(writeFuzzInput(data, size), MaxPixels); !fault.isEmpty()) {
        std::fprintf(stderr, "recolor path fault: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
