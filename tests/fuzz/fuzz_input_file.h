#pragma once
// What the picture fuzz targets share: Qt offscreen for its image readers, and each input
// written to a file, since the roads under test start from a file name.

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace tintora::fuzz {

inline QTemporaryDir* fuzzWorkDir = nullptr;

// For LLVMFuzzerInitialize.
inline void startFuzzing(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    fuzzWorkDir = new QTemporaryDir;
}

// A path in the work folder.
inline QString fuzzPath(const QString& name)
{
    return fuzzWorkDir->filePath(name);
}

// The input's bytes as the file "input" in the work folder; its path.
inline QString writeFuzzInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = fuzzPath(QStringLiteral("input"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return input;
}

}  // namespace tintora::fuzz
