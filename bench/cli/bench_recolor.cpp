// `tintora recolor` end to end as a process, against ImageMagick's mogrify and convert doing
// the same five replacements, after checking that both give the same pixels. The tile sets are
// also held against the disk's floor and mogrify on every core, in interleaved rounds.

#include "bench/median_reporter.h"
#include "engine/recipe.h"
#include "quiet_run.h"
#include "recolor_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tintora::bench {
namespace {

constexpr int TileCount = 1000;
constexpr int TileRounds = 15;
constexpr int SheetSize = 4096;
constexpr int IndexedSheetSize = 8192;

// Debian's own program, ahead of whatever else PATH may put first under the same name.
std::string magickProgram(const std::string& name)
{
    const std::string packaged = "/usr/bin/" + name;
    return QFile::exists(QString::fromStdString(packaged)) ? packaged : name;
}

using Command = std::function<std::vector<std::string>(const QString& outDir)>;

struct Workload {
    std::string label;
    Command tintora;
    Command magick;
};

// Both programs write into an empty folder of their own, so neither replaces files.
bool runInto(const std::vector<std::string>& argv, const QString& outDir)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    return runQuietly(argv) == 0;
}

// Seconds the command took to write into a new folder, or a negative number when it failed. A
// new folder each time, and nothing left unwritten from before, so that no run pays for
// removing or flushing another's files.
double timedRun(const Command& command, const QString& folder)
{
    QDir().mkpath(folder);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const int status = runQuietly(command(folder));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

void registerRun(const std::string& name, const QString& outDir, Command command, int repetitions)
{
    benchmark::RegisterBenchmark(name.c_str(), [outDir, command](benchmark::State& state) {
        static int run = 0;
        for (auto _ : state) {
            const double seconds = timedRun(command, outDir + QStringLiteral("_%1").arg(++run));
            state.SetIterationTime(std::max(seconds, 0.0));
            if (seconds < 0) {
                state.SkipWithError("the program failed");
            }
        }
    })
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

using NamedBytes = std::vector<std::pair<QByteArray, QByteArray>>;  // file name, bytes

NamedBytes filesIn(const QString& folder)
{
    NamedBytes files;
    for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(entry));
        file.open(QIODevice::ReadOnly);
        files.emplace_back(QFile::encodeName(entry), file.readAll());
    }
    return files;
}

// What the disk takes for the same output files, with nothing read or decoded: each written as
// a temporary file, one syncfs for them all, then each renamed into place. Seconds, or a
// negative number when a file could not be written.
double floorRun(const NamedBytes& files, const QString& outDir)
{
    const QByteArray folder = QFile::encodeName(outDir);
    QDir().mkpath(outDir);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    bool written = true;
    for (const auto& [entry, bytes] : files) {
        const QByteArray temporary = folder + "/." + entry + ".tmp";
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        written = written && fd >= 0 && ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
        written = ::close(fd) == 0 && written;
    }
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    written = written && ::syncfs(dir) == 0;
    for (const auto& [entry, bytes] : files) {
        written = written && ::rename((folder + "/." + entry + ".tmp").constData(), (folder + "/" + entry).constData()) == 0;
    }
    written = written && ::fsync(dir) == 0;
    ::close(dir);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return written ? seconds : -1;
}

// Tintora, the floor and mogrify on every core in rounds, each round in another order, so that
// all three meet the machine as it is then; the ratios are medians of each round's own.
bool compareTiles(const std::string& label, const Command& tintora, const Command& mogrify, const NamedBytes& files,
                  const QString& outRoot, int rounds)
{
    std::vector<double> ours, floors, mogrifies, toFloor, fromMogrify;
    int folder = 0;
    for (int round = 0; round < rounds; ++round) {
        double times[3] = {};
        for (int k = 0; k < 3; ++k) {
            const int who = (round + k) % 3;
            const QString out = outRoot + QStringLiteral("/round_%1").arg(++folder);
            times[who] = who == 0 ? timedRun(tintora, out) : who == 1 ? floorRun(files, out) : timedRun(mogrify, out);
        }
        if (times[0] < 0 || times[1] < 0 || times[2] < 0) {
            std::fprintf(stderr, "%s: a run failed in round %d\n", label.c_str(), round + 1);
            return false;
        }
        ours.push_back(times[0]);
        floors.push_back(times[1]);
        mogrifies.push_back(times[2]);
        toFloor.push_back(times[0] / times[1]);
        fromMogrify.push_back(times[2] / times[0]);
    }
    std::printf("ms %s = %.0f (floor %.0f, mogrify on every core %.0f; medians of %d rounds)\n", label.c_str(),
                median(ours) * 1e3, median(floors) * 1e3, median(mogrifies) * 1e3, rounds);
    std::printf("ratio %s/floor = %.2f\n", label.c_str(), median(toFloor));
    std::printf("ratio mogrify_parallel/%s = %.2f\n", label.c_str(), median(fromMogrify));
    return true;
}

// mogrify on every core, as a user would run it: xargs hands each process a few dozen files.
std::vector<std::string> parallelMogrify(const std::vector<std::string>& replacements, const std::vector<std::string>& files,
                                         const QString& out)
{
    std::string script = "out=\"$1\"; shift; printf '%s\\n' \"$@\" | xargs -d '\\n' -P " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN))
                         + " -n 40 " + magickProgram("mogrify") + " -path \"$out\"";
    for (const std::string& r : replacements) {
        script += " '" + r + "'";
    }
    std::vector<std::string> a{"/bin/sh", "-c", script, "sh", out.toStdString()};
    a.insert(a.end(), files.begin(), files.end());
    return a;
}

}  // namespace
}  // namespace tintora::bench

int main(int argc, char** argv)
{
    using namespace tintora;
    using namespace tintora::bench;

    QTemporaryDir scratch;
    const QString root = scratch.path();
    const std::vector<ConversionRule> rules = fiveRules();
    const std::string recipe = QDir(root).filePath(QStringLiteral("five.tintora-recipe")).toStdString();
    {
        QFile file(QString::fromStdString(recipe));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(recipeText(rules)));
    }
    const std::vector<std::string> tiles = writeTiles(root + QStringLiteral("/tiles"), TileCount);
    const std::vector<std::string> pngTiles = writePngTiles(root + QStringLiteral("/png_tiles"), TileCount);
    const std::string sheet = writeSheet(root + QStringLiteral("/sheet"), SheetSize);
    const std::string pngSheet = writePngSheet(root + QStringLiteral("/png_sheet"), SheetSize);
    const std::vector<std::string> replacements = magickReplacements(rules);
    const std::string indexedSheet = writeIndexedPngSheet(root + QStringLiteral("/indexed_sheet"), IndexedSheetSize);
    const std::string magickPolicy =
        magickPolicyFor(root + QStringLiteral("/magick_policy"), qint64{IndexedSheetSize} * IndexedSheetSize).toStdString();

    // Every file of a set at once, into the folder given: Tintora's recolor, one mogrify process.
    const auto tintoraOn = [&](const std::vector<std::string>& files) -> Command {
        return [&recipe, &files](const QString& out) {
            std::vector<std::string> a{TINTORA_APP, "recolor", recipe};
            a.insert(a.end(), files.begin(), files.end());
            a.insert(a.end(), {"-o", out.toStdString()});
            return a;
        };
    };
    const auto mogrifyOn = [&](const std::vector<std::string>& files) -> Command {
        return [&replacements, &files](const QString& out) {
            std::vector<std::string> a{magickProgram("mogrify"), "-path", out.toStdString()};
            a.insert(a.end(), replacements.begin(), replacements.end());
            a.insert(a.end(), files.begin(), files.end());
            return a;
        };
    };
    const Workload workloads[] = {
        {"recolor_tiles", tintoraOn(tiles), mogrifyOn(tiles)},
        {"recolor_png_tiles", tintoraOn(pngTiles), mogrifyOn(pngTiles)},
        {"recolor_sheet",
         [&](const QString& out) { return std::vector<std::string>{TINTORA_APP, "recolor", recipe, sheet, "-o", out.toStdString()}; },
         [&](const QString& out) {
             std::vector<std::string> a{magickProgram("convert"), sheet};
             a.insert(a.end(), replacements.begin(), replacements.end());
             a.push_back(QDir(out).filePath(QStringLiteral("sheet.bmp")).toStdString());
             return a;
         }},
        // ImageMagick on every core it likes, writing its default PNG.
        {"recolor_png_sheet_4096",
         [&](const QString& out) { return std::vector<std::string>{TINTORA_APP, "recolor", recipe, pngSheet, "-o", out.toStdString()}; },
         [&](const QString& out) {
             std::vector<std::string> a{magickProgram("convert"), pngSheet};
             a.insert(a.end(), replacements.begin(), replacements.end());
             a.push_back(QDir(out).filePath(QStringLiteral("sheet.png")).toStdString());
             return a;
         }},
        // An indexed sheet: ImageMagick decodes and encodes it, given the memory to hold it.
        {"recolor_indexed_png_8192",
         [&](const QString& out) {
             return std::vector<std::string>{TINTORA_APP, "recolor", recipe, indexedSheet, "-o", out.toStdString()};
         },
         [&](const QString& out) {
             std::vector<std::string> a{"/usr/bin/env", "MAGICK_CONFIGURE_PATH=" + magickPolicy, magickProgram("convert"),
                                        indexedSheet};
             a.insert(a.end(), replacements.begin(), replacements.end());
             a.push_back(QDir(out).filePath(QStringLiteral("indexed.png")).toStdString());
             return a;
         }},
    };
    const auto sheetBytes = [&](const std::string& who) {
        return QFileInfo(root + QStringLiteral("/out_%1_recolor_png_sheet_4096/sheet.png").arg(QString::fromStdString(who))).size();
    };

    struct TileComparison {
        std::string label;
        Command tintora, mogrify;
        NamedBytes files;
    };
    std::vector<TileComparison> tileComparisons;
    for (const Workload& w : workloads) {
        const QString ours = root + QStringLiteral("/out_tintora_") + QString::fromStdString(w.label);
        const QString theirs = root + QStringLiteral("/out_magick_") + QString::fromStdString(w.label);
        QString why;
        const bool big = w.label == "recolor_indexed_png_8192";
        if (!runInto(w.tintora(ours), ours) || !runInto(w.magick(theirs), theirs)
            || !(big ? sameBigPictures(ours, theirs, why) : samePictures(ours, theirs, why))) {
            std::fprintf(stderr, "%s: the outputs do not agree (%s)\n", w.label.c_str(), qPrintable(why));
            return 1;
        }
        registerRun(w.label + "/tintora", ours, w.tintora, 9);
        registerRun(w.label + "/magick", theirs, w.magick, 5);
        if (w.label == "recolor_tiles" || w.label == "recolor_png_tiles") {
            const std::vector<std::string>& inputs = w.label == "recolor_tiles" ? tiles : pngTiles;
            const QString parallel = root + QStringLiteral("/out_parallel_") + QString::fromStdString(w.label);
            const auto command = [&replacements, &inputs](const QString& out) { return parallelMogrify(replacements, inputs, out); };
            if (!runInto(command(parallel), parallel) || !samePictures(ours, parallel, why)) {
                std::fprintf(stderr, "%s: mogrify on every core does not agree (%s)\n", w.label.c_str(), qPrintable(why));
                return 1;
            }
            tileComparisons.push_back({w.label, w.tintora, command, filesIn(ours)});
        }
    }

    const std::map<std::string, double> medians = runBenchmarksForMedians(argc, argv);
    // The library names each run after its settings too: "recolor_tiles/tintora/iterations:1/...".
    const auto at = [&](const std::string& name) {
        const auto it = medians.lower_bound(name + "/");
        return it != medians.end() && it->first.starts_with(name + "/") ? it->second : 0.0;
    };
    if (at("recolor_tiles/tintora") > 0 && at("recolor_sheet/tintora") > 0) {
        std::printf("ratio recolor_tiles/mogrify = %.1f\n", at("recolor_tiles/magick") / at("recolor_tiles/tintora"));
        std::printf("ratio recolor_sheet/magick = %.1f\n", at("recolor_sheet/magick") / at("recolor_sheet/tintora"));
        std::printf("ms recolor_sheet = %.0f\n", at("recolor_sheet/tintora") / 1e6);
    }
    for (const TileComparison& c : tileComparisons) {
        const QString out = root + QStringLiteral("/rounds_") + QString::fromStdString(c.label);
        if (!compareTiles(c.label, c.tintora, c.mogrify, c.files, out, TileRounds)) {
            return 1;
        }
    }
    if (at("recolor_png_sheet_4096/tintora") > 0) {
        std::printf("ratio magick/recolor_png_sheet_4096 = %.2f (file %lld bytes, ImageMagick's %lld)\n",
                    at("recolor_png_sheet_4096/magick") / at("recolor_png_sheet_4096/tintora"),
                    static_cast<long long>(sheetBytes("tintora")), static_cast<long long>(sheetBytes("magick")));
        std::printf("ms recolor_png_sheet_4096 = %.0f\n", at("recolor_png_sheet_4096/tintora") / 1e6);
    }
    if (at("recolor_indexed_png_8192/tintora") > 0) {
        std::printf("ms recolor_indexed_png_8192 = %.0f\n", at("recolor_indexed_png_8192/tintora") / 1e6);
        std::printf("ratio recolor_indexed_png_8192/magick = %.1f\n",
                    at("recolor_indexed_png_8192/magick") / at("recolor_indexed_png_8192/tintora"));
    }
    return 0;
}
