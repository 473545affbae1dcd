// Fuzzes the whole road a file takes: bytes, picture, top-left tile, census, conversion,
// saved BMP, and the saved file read back.

#include "tests/fuzz/picture_path_check.h"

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

    const auto result =
        tintora::fuzz::followPicturePath(input, workDir->filePath(QStringLiteral("output.bmp")));
    if (!result.fault.isEmpty()) {
        std::fprintf(stderr, "picture path fault: %s\n", qPrintable(result.fault));
        std::abort();
    }
    return 0;
}
