// Fuzzes the road a file takes through `tintora recolor`: palette patch, or decode, recolor and
// encode, and what would be written read back against the pixels it must show.

#include "tests/fuzz/recolor_path_check.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* workDir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    workDir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = workDir->filePath(QStringLiteral("input"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    // Big pictures take long under the sanitizers and find nothing small ones do not.
    constexpr std::int64_t MaxPixels = std::int64_t{1} << 20;
    if (const QString fault = tintora::fuzz::followRecolorPath(input, MaxPixels); !fault.isEmpty()) {
        std::fprintf(stderr, "recolor path fault: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
