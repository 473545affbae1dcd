// The count behind `tintora census --all` on a 4096x4096 PNG of 1,048,576 colors, against numpy's
// np.unique counting the same decoded pixels, after checking that both give the same counts; and
// the whole `tintora census --all` process on that PNG, for what a user waits for.
// Both counts start from the pixels decoded and packed as Tintora packs them; the peer reads them
// from a raw file and its time is np.unique alone, measured inside Python, without its start, the
// read or any output. Tintora's count also puts the rows in the census's order.

#include "bench/child_process.h"
#include "bench/median_reporter.h"
#include "cli/picture_colors.h"
#include "engine/census.h"
#include "pictures/picture_file.h"
#include "pictures/qt_color.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora::bench {
namespace {

constexpr int SheetSize = 4096;
constexpr int ColorBlock = 4;  // each color fills one 4x4 block: 1,048,576 colors, 16 pixels each

// Prints the milliseconds np.unique took; with a second argument, writes the colors and their
// counts there as two arrays of uint32.
constexpr const char* NumpyCount = R"(
import sys, time
import numpy as np
pixels = np.fromfile(sys.argv[1], dtype='<u4')
start = time.perf_counter()
colors, counts = np.unique(pixels, return_counts=True)
print((time.perf_counter() - start) * 1000)
if len(sys.argv) > 2:
    np.concatenate([colors.astype('<u4'), counts.astype('<u4')]).tofile(sys.argv[2])
)";

// Neighbouring blocks get far-apart colors, as a real census would meet them.
ColorValue blockColor(int blockX, int blockY)
{
    const std::uint32_t index = static_cast<std::uint32_t>(blockY) * (SheetSize / ColorBlock) + blockX;
    return static_cast<ColorValue>((index * 0x9E3779u + 0x5A5A5Au) & 0xFFFFFFu);
}

// Writes the sheet as a PNG and its pixels as a raw file; false when either cannot be written.
bool writeSheet(const QString& pngPath, const QString& rawPath)
{
    QImage picture(SheetSize, SheetSize, QImage::Format_RGB32);
    std::vector<std::uint32_t> raw;
    raw.reserve(std::size_t{SheetSize} * SheetSize);
    for (int y = 0; y < SheetSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < SheetSize; ++x) {
            const ColorValue color = blockColor(x / ColorBlock, y / ColorBlock);
            line[x] = toQRgb(color);
            raw.push_back(static_cast<std::uint32_t>(color));
        }
    }
    QFile file(rawPath);
    const auto bytes = static_cast<qint64>(raw.size() * sizeof(raw[0]));
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(raw.data()), bytes) != bytes) {
        return false;
    }
    return picture.save(pngPath, "png");
}

// Runs argv with its standard output into `out` (or thrown away); its exit status or -1.
int runInto(const std::vector<std::string>& argv, const QString& out)
{
    const int fd = out.isEmpty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                 : open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int discard = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = spawnProgram(argv, fd, discard);
    for (int f : {fd, discard}) {
        if (f >= 0) {
            close(f);
        }
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray censusText(const std::vector<CensusRow>& rows, std::size_t total)
{
    QByteArray text;
    for (const CensusRow& row : rows) {
        const ColorComponents c = splitColor(row.color);
        text += QByteArray::number(row.pixelCount) + '\t' + QByteArray::number(c.red) + ',' +
                QByteArray::number(c.green) + ',' + QByteArray::number(c.blue) + '\n';
    }
    return text + "0\tOther Colors\n" + QByteArray::number(static_cast<qint64>(total)) + "\tTOTAL\n";
}

// numpy's colors and counts as census lines in the census's order.
QByteArray numpyCensusText(const QByteArray& arrays)
{
    const auto* words = reinterpret_cast<const std::uint32_t*>(arrays.constData());
    const std::size_t n = static_cast<std::size_t>(arrays.size()) / sizeof(std::uint32_t) / 2;
    std::vector<CensusRow> rows(n);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        rows[i] = {static_cast<ColorValue>(words[i]), static_cast<int>(words[n + i])};
        total += rows[i].pixelCount;
    }
    std::sort(rows.begin(), rows.end(), [](const CensusRow& a, const CensusRow& b) {
        return a.pixelCount != b.pixelCount ? a.pixelCount > b.pixelCount : a.color > b.color;
    });
    return censusText(rows, static_cast<std::size_t>(total));
}

}  // namespace
}  // namespace tintora::bench

int main(int argc, char** argv)
{
    using namespace tintora;
    using namespace tintora::bench;

    QTemporaryDir scratch;
    const QString png = QDir(scratch.path()).filePath(QStringLiteral("colors.png"));
    const QString raw = QDir(scratch.path()).filePath(QStringLiteral("colors.raw"));
    const QString ours = QDir(scratch.path()).filePath(QStringLiteral("tintora.txt"));
    const QString theirs = QDir(scratch.path()).filePath(QStringLiteral("numpy.u32"));
    if (!writeSheet(png, raw)) {
        std::fprintf(stderr, "census: cannot write the sheet\n");
        return 1;
    }
    const std::vector<std::string> tintora{TINTORA_APP, "census", "--all", png.toStdString()};
    // Debian's Python, whose numpy ./dev installs, ahead of whatever else PATH puts first.
    const std::vector<std::string> numpy{"/usr/bin/python3", "-c", NumpyCount, raw.toStdString()};
    std::vector<std::string> numpyKeeping = numpy;
    numpyKeeping.push_back(theirs.toStdString());
    if (runInto(tintora, ours) != 0 || runInto(numpyKeeping, QString()) != 0 ||
        fileText(ours) != numpyCensusText(fileText(theirs))) {
        std::fprintf(stderr, "census_all_1m_colors: the counts do not agree\n");
        return 1;
    }

    const PictureLoad decoded = loadPictureFile(png);
    if (!decoded) {
        std::fprintf(stderr, "census: %s\n", qPrintable(loadFaultText(decoded.fault())));
        return 1;
    }
    const std::vector<ColorValue> colors = pictureColors(*decoded);
    if (numpyCensusText(fileText(theirs)) != censusText(countEveryColor(colors), colors.size())) {
        std::fprintf(stderr, "census_all_1m_colors: the counts do not agree\n");
        return 1;
    }

    benchmark::RegisterBenchmark("census_all_1m_colors/tintora", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(countEveryColor(colors));
        }
    })->Repetitions(7)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("census_all_1m_colors_process/tintora", [&](benchmark::State& state) {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const int status = runInto(tintora, QString());
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (status != 0) {
                state.SkipWithError("tintora failed");
            }
        }
    })->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("census_all_1m_colors/numpy", [&](benchmark::State& state) {
        const QString times = QDir(scratch.path()).filePath(QStringLiteral("numpy_ms.txt"));
        for (auto _ : state) {
            const int status = runInto(numpy, times);
            state.SetIterationTime(fileText(times).trimmed().toDouble() / 1000.0);
            if (status != 0) {
                state.SkipWithError("numpy failed");
            }
        }
    })->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

    const std::map<std::string, double> medians = runBenchmarksForMedians(argc, argv);
    const auto at = [&](const std::string& name) {
        const auto it = medians.lower_bound(name + "/");
        return it != medians.end() && it->first.starts_with(name + "/") ? it->second : 0.0;
    };
    if (at("census_all_1m_colors/numpy") > 0) {
        std::printf("ratio census_all_1m_colors/numpy = %.2f\n",
                    at("census_all_1m_colors/tintora") / at("census_all_1m_colors/numpy"));
        std::printf("ms census_all_1m_colors = %.0f (numpy %.0f, the whole census --all process %.0f)\n",
                    at("census_all_1m_colors/tintora") / 1e6, at("census_all_1m_colors/numpy") / 1e6,
                    at("census_all_1m_colors_process/tintora") / 1e6);
    }
    return 0;
}
