// The load dialog in folders of 50,000 files and of 50,000 subfolders: opened until painted,
// and the file list's refill on a pattern pick.

#include "bench/median_reporter.h"
#include "bench/window_application.h"
#include "dialogs/dialog_hand_off.h"
#include "dialogs/frm_load.h"
#include "platform/combo_box.h"
#include "platform/directory_list.h"
#include "platform/file_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

using tintora::frmLoad;

constexpr int ManyEntries = 50000;

// Names of mixed case, length and extension, so sorting and matching do real work.
QString nameOf(int n)
{
    static const char* const stems[] = {"tile", "Grass", "water_edge", "ROCK", "sand-dune-corner"};
    static const char* const extensions[] = {".bmp", ".BMP", ".png", ".txt", ""};
    return QStringLiteral("%1_%2%3").arg(QLatin1String(stems[n % 5])).arg(n * 7919 % ManyEntries).arg(
        QLatin1String(extensions[n / 5 % 5]));
}

bool fill(const QString& dir, bool asFolders)
{
    for (int n = 0; n < ManyEntries; ++n) {
        const QByteArray path = QFile::encodeName(dir + '/' + nameOf(n));
        if (asFolders) {
            if (mkdir(path.constData(), 0755) != 0)
                return false;
        } else {
            const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                return false;
            close(fd);
        }
    }
    return true;
}

// Counts the paints of the two lists' viewports, where the entries are drawn.
class PaintWatch : public QObject {
public:
    void watch(frmLoad& dialog)
    {
        m_files = dialog.findChild<tintora::FileList*>(QStringLiteral("filList"))->viewport();
        m_dirs = dialog.findChild<tintora::DirectoryList*>(QStringLiteral("dirList"))->viewport();
        m_files->installEventFilter(this);
        m_dirs->installEventFilter(this);
        m_filePaints = m_dirPaints = 0;
    }

    // Runs the event loop until the file list (and the directory list, if asked) has painted
    // since the last call, or for ten seconds at most.
    void waitForPaints(bool directoriesToo)
    {
        const int files = m_filePaints;
        const int dirs = m_dirPaints;
        QElapsedTimer waited;
        waited.start();
        while ((m_filePaints == files || (directoriesToo && m_dirPaints == dirs)) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_filePaints += watched == m_files;
            m_dirPaints += watched == m_dirs;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_files = nullptr;
    QObject* m_dirs = nullptr;
    int m_filePaints = 0;
    int m_dirPaints = 0;
};

// A new load dialog, shown until both its lists are drawn; paints watches it from then on.
frmLoad* showLoadDialog(PaintWatch& paints)
{
    auto* dialog = new frmLoad(std::make_shared<tintora::DialogHandOff>(tintora::loadCancelText()));
    paints.watch(*dialog);
    dialog->show();
    paints.waitForPaints(true);
    return dialog;
}

// From the Load button's click to the dialog on the screen with both lists drawn.
void openUntilPainted(benchmark::State& state, const QString& dir)
{
    QDir::setCurrent(dir);
    for (auto _ : state) {
        PaintWatch paints;
        frmLoad* dialog = showLoadDialog(paints);
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Picking "*.bmp", then "*.*" again, each until the file list is drawn anew.
void pickPatternsUntilPainted(benchmark::State& state, const QString& dir)
{
    QDir::setCurrent(dir);
    PaintWatch paints;
    frmLoad* dialog = showLoadDialog(paints);
    auto* patterns = dialog->findChild<tintora::ComboBox*>(QStringLiteral("cboPattern"));
    for (auto _ : state) {
        for (const int item : {1, 0}) {
            emit patterns->activated(item);
            paints.waitForPaints(false);
        }
    }
    delete dialog;
}

}  // namespace

int main(int argc, char** argv)
{
    const tintora::bench::WindowApplication app(argc, argv);

    QTemporaryDir scratch;
    const QString files = scratch.filePath(QStringLiteral("files"));
    const QString dirs = scratch.filePath(QStringLiteral("dirs"));
    if (!QDir().mkpath(files) || !QDir().mkpath(dirs) || !fill(files, false) || !fill(dirs, true)) {
        std::fprintf(stderr, "could not make the scratch folders\n");
        return 1;
    }
    const QString saved = QDir::currentPath();

    benchmark::RegisterBenchmark("load_dialog_50k_files", [&](benchmark::State& s) { openUntilPainted(s, files); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_dialog_50k_dirs", [&](benchmark::State& s) { openUntilPainted(s, dirs); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_dialog_50k_files_patterns",
                                 [&](benchmark::State& s) { pickPatternsUntilPainted(s, files); })
        ->Unit(benchmark::kMillisecond);

    std::map<std::string, double> medians = tintora::runBenchmarksForMedians(argc, argv);
    QDir::setCurrent(saved);

    std::printf("ms load_dialog_50k_files = %.0f\n", medians["load_dialog_50k_files"] / 1e6);
    std::printf("ms load_dialog_50k_dirs = %.0f\n", medians["load_dialog_50k_dirs"] / 1e6);
    std::printf("ms load_dialog_50k_files_pattern_pick = %.0f\n", medians["load_dialog_50k_files_patterns"] / 2e6);
    return 0;
}
