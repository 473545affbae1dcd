#pragma once
// What the picture fuzz targets share: Qt offscreen for its image readers, and each input
// written to a file, since the roads under test start from a file name.

#include "pictures/png_chunks.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tintora::fuzz {

inline QTemporaryDir* fuzzWorkDir = nullptr;

// Big pictures take long under the sanitizers and find nothing small ones do not.
inline constexpr std::int64_t FuzzMaxPixels = std::int64_t{1} << 20;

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

// A PNG's chunks with their checksums made right, so that most mutations reach the pixels and
// the chunks behind them instead of ending at the first checksum. An input of odd length is left
// as it is, so that wrong checksums are still met.
inline std::vector<std::uint8_t> withPngChecksums(const std::uint8_t* data, std::size_t size)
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
        qToBigEndian(pngChunkCrc(QByteArrayView(chunk, 4), QByteArrayView(chunk + 4, static_cast<qsizetype>(length))),
                     bytes.data() + at + 8 + length);
        at += 12 + length;
    }
    return bytes;
}

// The input's bytes as the file "input" in the work folder, a PNG's checksums made right; its path.
inline QString writeFuzzInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes = withPngChecksums(data, size);
    const QString input = fuzzPath(QStringLiteral("input"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return input;
}

// Ends the run when a road met a fault, saying which; the fuzzer keeps the input.
inline void abortOnFault(const char* road, const QString& fault)
{
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s fault: %s\n", road, qPrintable(fault));
        std::abort();
    }
}

}  // namespace tintora::fuzz
