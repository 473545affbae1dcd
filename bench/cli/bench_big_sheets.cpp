// Sheets beyond the window's bounds, recolored by `tintora recolor` a band at a time: an 8192²
// 24-bit BMP against `dd` writing the same bytes and flushing them (the disk's floor), and a
// 16384² RGBA PNG, its time and the process's peak memory. Each output is checked first.

#include "bench/child_process.h"
#include "bench/median_reporter.h"
#include "bmp/bmp.h"
#include "engine/recipe.h"
#include "pictures/png_chunks.h"
#include "pictures/png_encoder.h"
#include "pictures/png_file_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tintora::bench {
namespace {

// A BMP row is 8192 * 3 = 24576 bytes, a multiple of four, so writeBmp needs no row padding;
// another side may. The PNG holds 16384 * 16384 * 4 bytes of pixels, 1 GiB, which is why it is
// written and checked in pieces.
constexpr int BmpSide = 8192;
constexpr int PngSide = 16384;

// The two colors that Recipe swaps; its text repeats their numbers and has to change with them.
const ColorValue A = makeColor(170, 60, 40);
const ColorValue B = makeColor(200, 190, 170);

// Stripes of a few colors with a gradient between, so that the PNG compresses as art does.
ColorValue before(int x, int y)
{
    // Bands 7 wide and 5 high, shifted against each other: x = 14, y = 5 gives 2 + 1 = 3, the
    // default color. The last component of the gradient is 90, never the 40 of A or the 170 of B,
    // so the swap leaves it alone.
    switch ((x / 7 + y / 5) % 4) {
    case 0: return A;
    case 1: return B;
    case 2: return makeColor(x % 256, y % 256, 90);
    default: return makeColor(60, 90, 150);
    }
}

// The expected result, worked out from the original color in one step. Applying the two rules one
// after the other would turn A into B and back into A.
ColorValue after(int x, int y)
{
    const ColorValue c = before(x, y);
    return c == A ? B : c == B ? A : c;
}

const QByteArray Recipe = "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n";

// The stored BMP rows of a picture, bottom-up, one row at a time into `out`.
bool writeBmp(const QString& name, ColorValue (*color)(int, int))
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp24Headers(BmpSide, BmpSide)) < 0) {
        return false;
    }
    QByteArray row(BmpSide * 3, '\0');
    for (int y = BmpSide - 1; y >= 0; --y) {
        for (int x = 0; x < BmpSide; ++x) {
            const ColorValue c = color(x, y);
            // BMP stores blue first, and a ColorValue holds blue in its third byte and red in its
            // lowest.
            row[3 * x] = static_cast<char>(c >> 16);
            row[3 * x + 1] = static_cast<char>(c >> 8);
            row[3 * x + 2] = static_cast<char>(c);
        }
        if (file.write(row) != row.size()) {
            return false;
        }
    }
    return true;
}

bool sameFiles(const QString& a, const QString& b)
{
    // Equal sizes are settled first; then 4 MiB at a time are compared, so neither file is held in
    // memory whole.
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) {
        return false;
    }
    while (!fa.atEnd()) {
        if (fa.read(1 << 22) != fb.read(1 << 22)) {
            return false;
        }
    }
    return true;
}

// An RGBA PNG of `before`, every ninth pixel half transparent, written with the one compressor.
bool writePng(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray head("\x89PNG\r\n\x1a\n", 8);
    // The IHDR fields: width and height as big-endian 32-bit numbers (16384 becomes the bytes 0,
    // 0, 64, 0), then bit depth 8 and color type 6, RGBA. The three bytes left at zero stand for
    // the standard compression and filtering and no interlacing.
    QByteArray header(13, '\0');
    for (int i = 0; i < 2; ++i) {
        header[4 * i] = static_cast<char>(PngSide >> 24);
        header[4 * i + 1] = static_cast<char>(PngSide >> 16);
        header[4 * i + 2] = static_cast<char>(PngSide >> 8);
        header[4 * i + 3] = static_cast<char>(PngSide);
    }
    header[8] = 8;
    header[9] = 6;
    head += pngChunk("IHDR", header);
    file.write(head);
    PngImageDataWriter data(PngSide, qsizetype{PngSide} * 4, 4);
    std::vector<std::uint8_t> rows;
    QByteArray idat;
    // The writer says how many rows it wants next and ends the loop by wanting none. y runs on
    // across the batches, while r starts again at the top of the buffer.
    for (int y = 0; data.rowsWanted() > 0;) {
        const int count = data.rowsWanted();
        rows.resize(static_cast<std::size_t>(count) * PngSide * 4);
        for (int r = 0; r < count; ++r, ++y) {
            std::uint8_t* p = rows.data() + static_cast<std::size_t>(r) * PngSide * 4;
            for (int x = 0; x < PngSide; ++x, p += 4) {
                const ColorValue c = before(x, y);
                p[0] = static_cast<std::uint8_t>(c);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c >> 16);
                // pngShowsAfter repeats this formula to check that alpha came through unchanged,
                // so the two must stay alike.
                p[3] = (x + y) % 9 == 0 ? 128 : 255;
            }
        }
        // Emptied for each batch, so that bytes already written to the file are not written again.
        idat.clear();
        if (!data.add(rows.data(), idat) || file.write(idat) != idat.size()) {
            return false;
        }
    }
    return file.write(pngChunk("IEND", {})) > 0;
}

// Whether the written PNG shows `after` with the input's alpha, row by row.
bool pngShowsAfter(const QString& name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    auto rows = PngFileRows::open(fd, PngFileRows::Samples::Rgba8);
    // Once same is false, the conditions of both loops stop the reading, so a file that cannot be
    // opened or has the wrong size is never read for rows.
    bool same = rows && (*rows)->header().width == PngSide && (*rows)->header().height == PngSide;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(PngSide) * 4);
    for (int y = 0; same && y < PngSide; ++y) {
        same = bool((*rows)->read(row.data(), 1));
        for (int x = 0; same && x < PngSide; ++x) {
            const std::uint8_t* p = row.data() + 4 * x;
            same = static_cast<ColorValue>(p[0] | (p[1] << 8) | (p[2] << 16)) == after(x, y)
                   && p[3] == ((x + y) % 9 == 0 ? 128 : 255);
        }
    }
    ::close(fd);
    return same;
}

// The status stays -1 when the program could not be started or was ended by a signal, so a check
// for 0 covers those cases too.
struct Finished {
    int status = -1;
    double seconds = 0;
    double peakMb = 0;
};

// Runs argv with its output thrown away, after every earlier write reached the disk.
Finished runMeasured(const std::vector<std::string>& argv)
{
    ::sync();
    // Close-on-exec affects this descriptor alone; the copies made for the child's stdout and
    // stderr stay open in the program.
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnProgram(argv, discard, discard);
    ::close(discard);
    Finished done;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas getrusage for children would give the
    // largest of those waited for so far.
    if (pid >= 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
        done.status = WEXITSTATUS(status);
    }
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in kB: 524288 becomes 512.
    done.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return done;
}

// The largest peak over the PNG repetitions, gathered by registerRun and printed at the end of
// main.
double g_pngPeakMb = 0;

void registerRun(const std::string& name, std::function<std::vector<std::string>(const QString&)> command,
                 const QString& outRoot, bool keepPeak = false)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        // Shared by the benchmarks registered here, as they run the same lambda body, so a folder
        // number never comes twice.
        static int run = 0;
        for (auto _ : state) {
            const QString folder = outRoot + QStringLiteral("_%1").arg(++run);
            QDir().mkpath(folder);
            const Finished done = runMeasured(command(folder));
            // Manual time leaves out the sync, making the folder and removing it.
            state.SetIterationTime(done.seconds);
            if (keepPeak) {
                g_pngPeakMb = std::max(g_pngPeakMb, done.peakMb);
            }
            // Removed before the status is looked at, so a failed run leaves no large output
            // behind either.
            QDir(folder).removeRecursively();
            if (done.status != 0) {
                state.SkipWithError("the program failed");
            }
        }
    })
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace tintora::bench

int main(int argc, char** argv)
{
    using namespace tintora::bench;
    // Beside the build, not in a memory-backed /tmp, so that the disk is what is measured.
    QTemporaryDir scratch(QDir::currentPath() + QStringLiteral("/big-sheets-XXXXXX"));
    // The folder goes with scratch when main returns, by an early return too.
    const QString root = scratch.path();
    const QString recipe = root + QStringLiteral("/swap.tintora-recipe");
    const QString bmp = root + QStringLiteral("/sheet.bmp");
    const QString png = root + QStringLiteral("/sheet.png");
    QFile recipeFile(recipe);
    if (!recipeFile.open(QIODevice::WriteOnly) || recipeFile.write(Recipe) < 0 || !writeBmp(bmp, before)
        || !writeBmp(root + QStringLiteral("/expected.bmp"), after) || !writePng(png)) {
        std::fprintf(stderr, "cannot write the sheets under %s\n", qPrintable(root));
        return 1;
    }
    // Closing flushes the buffered recipe text; the programs started below read it from the disk.
    recipeFile.close();
    const auto tintora = [&](const QString& input) {
        // Two steps: tintora(bmp) fixes the input, and calling the result with a folder gives the
        // argv. The input is copied because the parameter is gone by then; recipe is held by
        // reference and lives as long as main.
        return [&, input](const QString& out) {
            return std::vector<std::string>{TINTORA_APP, "recolor", recipe.toStdString(), input.toStdString(), "-o",
                                            out.toStdString()};
        };
    };
    const auto dd = [&](const QString& out) {
        // fdatasync makes dd wait for the disk before it exits, so its time includes the flush.
        return std::vector<std::string>{"dd", "if=" + bmp.toStdString(), "of=" + (out + "/sheet.bmp").toStdString(),
                                        "bs=4M", "conv=fdatasync"};
    };
    // The outputs first: Tintora's BMP is the expected one, dd's the same number of bytes.
    const QString checked = root + QStringLiteral("/checked");
    // A folder of its own, since both programs name their output sheet.bmp.
    QDir().mkpath(checked + "/dd");
    const Finished bmpRun = runMeasured(tintora(bmp)(checked));
    const Finished ddRun = runMeasured(dd(checked + "/dd"));
    if (bmpRun.status != 0 || ddRun.status != 0 || !sameFiles(checked + "/sheet.bmp", root + "/expected.bmp")
        || QFile(checked + "/dd/sheet.bmp").size() != QFile(checked + "/sheet.bmp").size()) {
        std::fprintf(stderr, "recolor_bmp_8192: the outputs do not agree\n");
        return 1;
    }
    const Finished pngRun = runMeasured(tintora(png)(checked));
    if (pngRun.status != 0 || !pngShowsAfter(checked + "/sheet.png")) {
        std::fprintf(stderr, "recolor_png_16384: the output does not show the recolored picture\n");
        return 1;
    }
    QDir(checked).removeRecursively();

    registerRun("recolor_bmp_8192/tintora", tintora(bmp), root + "/out_bmp");
    registerRun("recolor_bmp_8192/dd", dd, root + "/out_dd");
    registerRun("recolor_png_16384/tintora", tintora(png), root + "/out_png", true);

    const std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    const auto at = [&](const std::string& name) {
        // Benchmark names get suffixes such as "/iterations:1", so the first key from "name/" on
        // is taken if it starts that way. A benchmark that was filtered out gives 0, and its
        // figures below are not printed.
        const auto it = medians.lower_bound(name + "/");
        return it != medians.end() && it->first.starts_with(name + "/") ? it->second : 0.0;
    };
    if (at("recolor_bmp_8192/tintora") > 0 && at("recolor_bmp_8192/dd") > 0) {
        // The medians are in nanoseconds: 2,500,000,000 prints as 2500.
        std::printf("ms recolor_bmp_8192 = %.0f\n", at("recolor_bmp_8192/tintora") / 1e6);
        std::printf("ratio recolor_bmp_8192/dd = %.2f\n", at("recolor_bmp_8192/tintora") / at("recolor_bmp_8192/dd"));
    }
    if (at("recolor_png_16384/tintora") > 0) {
        std::printf("ms recolor_png_16384 = %.0f\n", at("recolor_png_16384/tintora") / 1e6);
        std::printf("mb recolor_png_16384_peak = %.0f\n", g_pngPeakMb);
    }
    return 0;
}
