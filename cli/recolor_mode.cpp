#include "cli/recolor_mode.h"

#include "cli/console.h"
#include "cli/file_workers.h"
#include "cli/interrupt.h"
#include "cli/ordered_output.h"
#include "cli/picture_colors.h"
#include "cli/picture_output.h"
#include "cli/png_sheet_stream.h"
#include "cli/sheet_stream.h"
#include "engine/worker_pool.h"
#include "pictures/atomic_write.h"
#include "pictures/file_status.h"
#include "pictures/folder_names.h"
#include "pictures/sheet_bounds.h"
#include "pictures/picture_file.h"
#include "pictures/picture_read_back.h"
#include "pictures/recipe_file.h"
#include "pictures/save_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <set>
#include <utility>

namespace tintora {
namespace {

using Rules = std::vector<ConversionRule>;

// A palette picture up to this size has its changed pixels counted.
constexpr std::int64_t PaletteCountedPixels = std::int64_t{2048} * 2048;

// From this many files written into one folder, reading its names once costs less than asking
// for each name.
constexpr int ListedFolderFiles = 16;

QString colorText(ColorValue color)
{
    const ColorComponents c = splitColor(color);
    return QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue);
}

// Where an output goes: its folder, however it was named, and its name there.
struct OutputKey {
    FileIdentity folder;
    QString fileName;
    friend bool operator<(const OutputKey& a, const OutputKey& b)
    {
        return std::tie(a.folder, a.fileName) < std::tie(b.folder, b.fileName);
    }
};

// The identity of what the name leads to now, links followed; nothing when there is no such file.
std::optional<FileIdentity> identityOf(const QString& name)
{
    const auto status = fileStatus(name, name);
    return status && status.value() ? std::optional(status.value()->identity) : std::nullopt;
}

// What the target leads to, links followed, as its save check found it; asked anew where there
// was no check or it failed.
std::optional<FileIdentity> existingAt(const QString& target, const std::optional<SaveTargetCheck>& checked)
{
    if (!checked || !*checked) {
        return identityOf(target);
    }
    const std::optional<ReplacedFile>& replaced = checked->value().replaced;
    return replaced ? std::optional(replaced->identity) : std::nullopt;
}

// The output folder and every missing folder above it.
Result<void, PictureFault> makeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        return PictureFault{PictureFaultKind::FolderNotMade, folder, QString::fromStdString(error.message())};
    }
    return {};
}

// Whether the file is large enough to be streamed as a sheet: a 24-bit BMP of the fewest pixels
// streamed, or a truecolor PNG beyond the bounds of a picture read whole at deflate's best
// ratio, 1032 to 1. Told by the status the ordinary read is given too, so that a tile is asked
// about once and opened only by that read.
bool maybeASheet(const NameStatus& status)
{
    if (!status || !status.value()) {
        return false;
    }
    const qint64 fewestBytes = std::min<qint64>(3 * StreamedSheetPixels, 3 * maxPicturePixels() / 1032);
    return status.value()->size >= fewestBytes;
}

class RecolorRun {
public:
    RecolorRun(const RecolorRequest& request, Rules rules, Console& console);

    int run();

private:
    bool takeFile(int id, ReadWatch& watch);
    void recolorPalette(int id, const FileBytes& raw, const PatchedFile& patched);
    void recolorFile(int id, StoredLoad stored, QByteArrayView original);
    void countDryRun(int id, const QImage& picture);
    void write(int id, const QString& target, const QByteArray& bytes, const QImage& expected);
    WriteResult checkWritten(int fd, const QString& target, const QByteArray& bytes, const QImage& expected) const;
    template <typename Sheet>
    bool recolorSheet(int id, const Sheet& sheet, const QByteArray& format, ReadWatch& watch);
    QByteArray dryRunText(int id, const QImage& picture);
    std::optional<QString> targetFor(int id, const PictureOutput& output);
    // A folder files are written to: one of its names, and how many files go there.
    struct FolderUse {
        QString name;
        int files = 0;
    };
    void readBusyFolders(const std::map<FileIdentity, FolderUse>& uses);
    bool knownToBeNew(int id, const QString& fileName) const;
    bool waitForEarlierClaims(int id, const OutputKey& key);
    void decided(int id);
    const std::set<FileIdentity>& inputIdentities();
    std::optional<SaveTarget> replaceable(int id, const QString& target);
    void fail(int id, const QString& why);
    void settled(int id, const PictureSave& saved);
    void tellWay(int id);
    void tellSummary();
    int finish();

    const RecolorRequest& m_request;
    const Rules m_rules;
    Console& m_console;
    AtomicWriter m_writer;
    OrderedOutput m_dryRunOutput;

    std::atomic<int> m_recolored{0};
    std::atomic<int> m_written{0};  // files replaced or made
    std::atomic<int> m_failed{0};
    std::atomic<std::int64_t> m_changed{0};
    std::vector<std::int64_t> m_changedOf;     // by file, until its write is settled
    std::vector<OutputWay> m_wayOf;          // by file
    std::vector<char> m_writtenOf;           // by file: in place
    std::vector<int> m_entriesOf;            // by file: palette entries changed when its pixels were not counted, else -1
    std::atomic<int> m_paletteFiles{0};
    std::atomic<int> m_paletteEntries{0};
    std::atomic<int> m_pngFiles{0};
    // By file: whether its failure was told. A read given up is told once, by whichever of the
    // watcher and the worker comes first.
    std::unique_ptr<std::atomic<bool>[]> m_told;

    // Only asked for once some output already exists: most runs never stat their inputs twice.
    std::once_flag m_inputsKnown;
    std::set<FileIdentity> m_inputIdentities;

    std::vector<FileIdentity> m_folderOf;  // by file: the folder its output goes to
    std::map<FileIdentity, FolderNames> m_namesIn;  // folders read at the start: many files go there
    // The inputs that may be written under a key, whichever format their content turns out to
    // be: of two, the one named first takes it.
    std::map<OutputKey, std::vector<int>> m_contenders;
    std::mutex m_claimMutex;
    std::condition_variable m_claimsChanged;
    std::vector<char> m_decided;                 // by file: its output was claimed, or it failed; guarded
    std::map<OutputKey, int> m_claimed;          // outputs already promised to an input
    std::map<FileIdentity, int> m_claimedFiles;  // existing files written, reached by any name
    std::vector<std::optional<SaveTargetCheck>> m_checkOf;  // by file: its target's check, until written
};

RecolorRun::RecolorRun(const RecolorRequest& request, Rules rules, Console& console)
    : m_request(request), m_rules(std::move(rules)), m_console(console),
      m_writer([this](int id, const WriteResult& saved) { settled(id, saved); }, [] { return interrupted(); }),
      m_changedOf(request.files.size(), 0), m_wayOf(request.files.size(), OutputWay::InKind),
      m_writtenOf(request.files.size(), 0), m_entriesOf(request.files.size(), -1),
      m_told(std::make_unique<std::atomic<bool>[]>(request.files.size())), m_decided(request.files.size(), 0),
      m_checkOf(request.files.size())
{
    std::map<QString, FileIdentity> folders;
    const auto folderIdentity = [&](const QString& folder) {
        auto [at, first] = folders.try_emplace(folder);
        if (first) {
            at->second = identityOf(folder).value_or(FileIdentity{});
        }
        return at->second;
    };
    std::map<FileIdentity, FolderUse> uses;
    for (int id = 0; id < static_cast<int>(request.files.size()); ++id) {
        const QFileInfo input(request.files[id]);
        const QString folder = request.outputDir ? *request.outputDir : input.path();
        m_folderOf.push_back(folderIdentity(folder));
        FolderUse& use = uses[m_folderOf.back()];
        use.name = folder;
        ++use.files;
        for (const QString& candidate : {input.fileName(), input.completeBaseName() + QStringLiteral(".png")}) {
            std::vector<int>& ids = m_contenders[{m_folderOf.back(), candidate}];
            if (ids.empty() || ids.back() != id) {
                ids.push_back(id);
            }
        }
    }
    if (!request.dryRun) {
        readBusyFolders(uses);
    }
}

void RecolorRun::readBusyFolders(const std::map<FileIdentity, FolderUse>& uses)
{
    for (const auto& [folder, use] : uses) {
        if (folder != FileIdentity{} && use.files >= ListedFolderFiles) {
            if (std::optional<FolderNames> names = FolderNames::read(use.name)) {
                m_namesIn.emplace(folder, std::move(*names));
            }
        }
    }
}

// Whether the target's folder was read and had no such name then. Should one appear after all,
// the rename finds it and it is checked then.
bool RecolorRun::knownToBeNew(int id, const QString& fileName) const
{
    const auto names = m_namesIn.find(m_folderOf[id]);
    return names != m_namesIn.end() && !names->second.contains(fileName);
}

int RecolorRun::run()
{
    const int files = static_cast<int>(m_request.files.size());
    runFileWork({
        .files = files,
        .jobs = workerPool().threads(),
        .process = [this](int id, ReadWatch& watch) { return takeFile(id, watch); },
        .tick = [&](int done) { m_console.progress(done, files); },
        .givenUp = [this](int id) { fail(id, loadFaultText(tooSlowFault(m_request.files[id]))); },
        .stop = [] { return interrupted(); },
    });
    m_console.endProgress();
    return finish();
}

bool RecolorRun::takeFile(int id, ReadWatch& watch)
{
    watch.startRead(id);
    const QString& name = m_request.files[id];
    // A big sheet goes straight from file to file. In place, the bytes outside its pixels are
    // kept by the ordinary way, so only a sheet beyond its bounds is streamed there. A verified
    // sheet is compared whole, so one beyond those bounds is refused as before.
    const NameStatus status = fileStatus(name, name);
    if (!m_request.dryRun && !m_request.verify && maybeASheet(status)) {
        const SheetStreaming when = m_request.inPlace ? SheetStreaming::BeyondWholeRead : SheetStreaming::WhenWorthIt;
        if (const std::optional<SheetFile> sheet = SheetFile::open(name, when)) {
            return recolorSheet(id, *sheet, "bmp", watch);
        }
        const PngSheet::Opened png = PngSheet::open(name, PngSheet::Use::Recolor);
        if (!png) {
            if (!watch.endRead()) {
                return false;
            }
            recolorFile(id, StoredLoad(png.fault()), {});
            return true;
        }
        if (const std::optional<PngSheet>& sheet = png.value()) {
            return recolorSheet(id, *sheet, "png", watch);
        }
    }
    const auto raw = readPictureBytes(name, status, MaxPictureFileBytes);
    // A palette takes the rules without a pixel decoded; a dry run counts the pixels.
    if (raw && !m_request.dryRun) {
        if (const std::optional<PatchedFile> patched = palettePatched(raw->view(), m_rules)) {
            if (!watch.endRead()) {
                return false;
            }
            recolorPalette(id, *raw, *patched);
            return true;
        }
    }
    StoredLoad stored = raw ? decodeWholePicture(name, raw->array()) : StoredLoad(raw.fault());
    if (!watch.endRead()) {
        return false;
    }
    recolorFile(id, std::move(stored), raw ? raw->view() : QByteArrayView());
    return true;
}

void RecolorRun::recolorPalette(int id, const FileBytes& raw, const PatchedFile& patched)
{
    const QString& name = m_request.files[id];
    const std::optional<QString> target = targetFor(id, {QFileInfo(name).fileName(), {}});
    if (!target) {
        return;
    }
    // In place, a picture the rules do not touch stays exactly the file it was.
    if (m_request.inPlace && patched.entriesChanged == 0) {
        ++m_recolored;
        return;
    }
    // The changed pixels are counted, and the pixels expected for --verify known, by decoding
    // the input: cheap for a tile set, but many times the patch itself for a big sheet.
    QImage expected;
    if (m_request.verify || patched.pixels <= PaletteCountedPixels) {
        const StoredLoad decoded = decodeWholePicture(name, raw.array());
        // Only a picture too big to decode whole is checked by its bytes alone; one that does
        // not decode is damaged, whatever its table says.
        if (!decoded && decoded.fault().kind != PictureFaultKind::PictureTooLarge) {
            return fail(id, loadFaultText(decoded.fault()));
        }
        if (decoded) {
            expected = recolorablePicture(decoded->picture);
            m_changedOf[id] = recolorPicture(expected, m_rules);
            if (m_request.verify) {
                expected = withHiddenColorsOf(std::move(expected), raw.view(), patched.bytes);
            }
        }
    }
    if (expected.isNull()) {
        m_entriesOf[id] = patched.entriesChanged;
    }
    write(id, *target, patched.bytes, expected);
}

void RecolorRun::countDryRun(int id, const QImage& picture)
{
    m_dryRunOutput.done(id, dryRunText(id, picture));
    ++m_recolored;
}

QByteArray RecolorRun::dryRunText(int id, const QImage& picture)
{
    const std::vector<std::int64_t> counts = countRuleChanges(visiblePictureColors(picture).visible, m_rules);
    QByteArray text;
    for (std::size_t r = 0; r < m_rules.size(); ++r) {
        text += terminalBytes(QStringLiteral("%1\t%2\t%3 -> %4\t%5")
                                  .arg(m_request.files[id])
                                  .arg(r + 1)
                                  .arg(colorText(m_rules[r].oldColor), colorText(m_rules[r].newColor))
                                  .arg(counts[r]));
        text += '\n';
        m_changed += counts[r];
    }
    return text;
}

void RecolorRun::recolorFile(int id, StoredLoad stored, QByteArrayView original)
{
    const QString& name = m_request.files[id];
    if (!stored) {
        return fail(id, loadFaultText(stored.fault()));
    }
    // Taken over, not shared: recoloring a shared picture would first copy all of it.
    StoredPicture read = std::move(stored).value();
    const PictureOutput output = pictureOutputFor(name, read.format);
    const std::optional<QString> target = targetFor(id, output);
    if (!target) {
        return;
    }
    if (m_request.dryRun) {
        return countDryRun(id, recolorablePicture(std::move(read.picture)));
    }
    const RecoloredFile recolored = recolorDecoded(original, std::move(read), output, *target, m_rules);
    // In place, a picture the rules do not touch stays exactly the file it was.
    if (m_request.inPlace && recolored.changedPixels == 0 && output.fileName == QFileInfo(name).fileName()) {
        ++m_recolored;
        return;
    }
    if (!recolored.bytes) {
        return fail(id, saveFaultText(recolored.bytes.fault()));
    }
    m_changedOf[id] = recolored.changedPixels;
    m_wayOf[id] = recolored.way;
    write(id, *target, *recolored.bytes, m_request.verify ? recolored.expected : QImage());
}

void RecolorRun::write(int id, const QString& target, const QByteArray& bytes, const QImage& expected)
{
    const std::optional<SaveTarget> replaced = replaceable(id, target);
    if (!replaced) {
        return;
    }
    const PictureSave staged =
        m_request.verify
            ? m_writer.stage(id, *replaced, bytes, [&](int fd) { return checkWritten(fd, target, bytes, expected); })
            : m_writer.stage(id, *replaced, bytes);
    if (!staged) {
        fail(id, saveFaultText(staged.fault()));
    }
}

// The file as written, read back: its bytes as they were meant, and its pixels those expected
// from the input. Without expected pixels (a palette picture too large to decode) the bytes
// alone are compared.
WriteResult RecolorRun::checkWritten(int fd, const QString& target, const QByteArray& bytes, const QImage& expected) const
{
    const auto back = readBack(fd, bytes.size(), target);
    if (!back) {
        return back.fault();
    }
    const bool holds = *back == bytes && (expected.isNull() || samePixels(pictureInBytes(*back), expected));
    if (!holds) {
        return PictureFault{PictureFaultKind::NotAsExpected, target, {}};
    }
    return {};
}

// A sheet's rows are read while its file is written, so its read ends only once the written
// file is complete; a sheet given up before that leaves nothing behind.
template <typename Sheet>
bool RecolorRun::recolorSheet(int id, const Sheet& sheet, const QByteArray& format, ReadWatch& watch)
{
    const std::optional<QString> name = targetFor(id, pictureOutputFor(m_request.files[id], format));
    const std::optional<SaveTarget> target = name ? replaceable(id, *name) : std::nullopt;
    if (!target) {
        return watch.endRead();
    }
    std::optional<bool> kept;  // set once the read has ended
    bool unchanged = false;    // in place, a sheet the rules do not touch is not replaced
    const PictureSave staged = m_writer.stage(id, *target, sheet.outputBytes(), [&](int fd) -> WriteResult {
        const Result<std::int64_t, PictureFault> changed = sheet.recolorInto(fd, target->name, m_rules, watch);
        m_changedOf[id] = changed.valueOr(0);
        kept = watch.endRead();
        if (!*kept) {
            return tooSlowFault(m_request.files[id]);
        }
        if (!changed) {
            return changed.fault();
        }
        unchanged = m_request.inPlace && *changed == 0;
        // A fault drops the staged file.
        return unchanged ? WriteResult(PictureFault{PictureFaultKind::NotAsExpected, target->name, {}}) : WriteResult();
    });
    if (!kept) {
        kept = watch.endRead();
    }
    if (unchanged) {
        ++m_recolored;
    } else if (!staged && *kept) {
        // The sheet's own read may have failed as well as the write.
        const PictureFaultKind kind = staged.fault().kind;
        const bool inputs = kind == PictureFaultKind::ReadFailed || kind == PictureFaultKind::ChangedWhileRead;
        fail(id, inputs ? loadFaultText(staged.fault()) : saveFaultText(staged.fault()));
    }
    return *kept;
}

// Where the file's picture goes, unless that would write over an input or over another
// input's output. Told apart by device and inode, so that no second name of a folder or a
// file passes for another file.
std::optional<QString> RecolorRun::targetFor(int id, const PictureOutput& output)
{
    const QString& name = m_request.files[id];
    const QString folder = m_request.outputDir ? *m_request.outputDir : QFileInfo(name).path();
    const QString target = QDir(folder).filePath(output.fileName);
    const OutputKey key{m_folderOf[id], output.fileName};
    if (!waitForEarlierClaims(id, key)) {
        decided(id);
        return std::nullopt;  // interrupted: nothing more is written
    }
    // Links followed, as the write follows them: a link to an input is that input. What is to be
    // written is checked here, once, and the check tells what is there now; its fault is told
    // when the file would be written. The -o folder was made before any file.
    if (!m_request.dryRun) {
        m_checkOf[id] = knownToBeNew(id, output.fileName)
                            ? SaveTargetCheck(SaveTarget{target, target, std::nullopt})
                            : checkSaveTarget(target, m_request.outputDir ? FolderFound::Known : FolderFound::Ask);
    }
    const std::optional<FileIdentity> existing = existingAt(target, m_checkOf[id]);
    const auto refuse = [&](PictureFaultKind why) {
        fail(id, saveFaultText({why, target, {}}));
        return std::nullopt;
    };
    if (m_request.outputDir && existing && inputIdentities().contains(*existing)) {
        return refuse(PictureFaultKind::IsAnInput);
    }
    if (m_request.inPlace && existing && existing != identityOf(name)) {
        return refuse(PictureFaultKind::NotThePicture);
    }
    std::unique_lock lock(m_claimMutex);
    std::optional<int> holder;
    if (const auto at = m_claimed.find(key); at != m_claimed.end()) {
        holder = at->second;
    } else if (const auto file = existing ? m_claimedFiles.find(*existing) : m_claimedFiles.end();
               file != m_claimedFiles.end()) {
        holder = file->second;
    }
    if (holder) {
        lock.unlock();
        fail(id, QStringLiteral("Cannot save \"%1\" as \"%2\": \"%3\" is written there.")
                     .arg(name, target, m_request.files[*holder]));
        return std::nullopt;
    }
    m_claimed.emplace(key, id);
    if (existing) {
        m_claimedFiles.emplace(*existing, id);
    }
    m_decided[id] = 1;
    m_claimsChanged.notify_all();
    return target;
}

// Every input named before this one that may be written under the same name has either taken
// it or failed: the first on the command line wins, whichever thread comes first. Those are
// already being read by the time this one is, so the wait is short.
bool RecolorRun::waitForEarlierClaims(int id, const OutputKey& key)
{
    const auto at = m_contenders.find(key);
    if (at == m_contenders.end()) {
        return true;
    }
    std::unique_lock lock(m_claimMutex);
    for (const int earlier : at->second) {
        if (earlier >= id) {
            break;
        }
        while (!m_decided[earlier]) {
            if (interrupted()) {
                return false;
            }
            m_claimsChanged.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    return true;
}

void RecolorRun::decided(int id)
{
    const std::lock_guard lock(m_claimMutex);
    m_decided[id] = 1;
    m_claimsChanged.notify_all();
}

const std::set<FileIdentity>& RecolorRun::inputIdentities()
{
    std::call_once(m_inputsKnown, [this] {
        for (const QString& file : m_request.files) {
            if (const std::optional<FileIdentity> input = identityOf(file)) {
                m_inputIdentities.insert(*input);
            }
        }
    });
    return m_inputIdentities;
}

// What writing `target` replaces, on the window's rules: never a special or write-protected
// file; a link's target, so the link stays, and keeping the mode of what it replaces.
std::optional<SaveTarget> RecolorRun::replaceable(int id, const QString& target)
{
    SaveTargetCheck checked = m_checkOf[id] ? std::move(*m_checkOf[id]) : checkSaveTarget(target);
    m_checkOf[id].reset();
    if (!checked) {
        fail(id, saveFaultText(checked.fault()));
        return std::nullopt;
    }
    return std::move(checked).value();
}

void RecolorRun::fail(int id, const QString& why)
{
    decided(id);
    if (m_told[id].exchange(true)) {
        return;
    }
    if (m_request.dryRun) {
        m_dryRunOutput.done(id, {});
    }
    ++m_failed;
    m_console.error(why);
}

void RecolorRun::settled(int id, const PictureSave& saved)
{
    if (!saved) {
        return fail(id, saveFaultText(saved.fault()));
    }
    ++m_recolored;
    ++m_written;
    m_changed += m_changedOf[id];
    m_writtenOf[id] = 1;
    tellWay(id);
}

void RecolorRun::tellWay(int id)
{
    if (m_entriesOf[id] >= 0) {
        ++m_paletteFiles;
        m_paletteEntries += m_entriesOf[id];
    }
    if (m_wayOf[id] == OutputWay::AsPng) {
        ++m_pngFiles;
    }
}

// How files were written where it was not the ordinary way, before the last line.
void RecolorRun::tellSummary()
{
    for (std::size_t id = 0; id < m_wayOf.size(); ++id) {
        if (!m_writtenOf[id]) {
            continue;
        }
        const QString& name = m_request.files[static_cast<qsizetype>(id)];
        if (m_wayOf[id] == OutputWay::As24BitBmp) {
            m_console.line(
                QStringLiteral("%1: written as a 24-bit BMP: its 16-bit pixels cannot hold every new color exactly").arg(name));
        } else if (m_wayOf[id] == OutputWay::As24BitBmpForBlack) {
            m_console.line(QStringLiteral("%1: written as a 24-bit BMP: some of its pixels show black with no palette entry "
                                          "behind them, which its palette cannot recolor")
                               .arg(name));
        }
    }
    if (m_pngFiles > 0) {
        m_console.line(QStringLiteral("written as PNG under the same base name, their format is not written back: %1 files")
                           .arg(m_pngFiles.load()));
    }
    if (m_paletteFiles > 0) {
        m_console.line(QStringLiteral("big pictures recolored in their palettes alone, their pixels not counted "
                                      "(--dry-run counts them): %1 files, %2 palette entries changed")
                           .arg(m_paletteFiles.load())
                           .arg(m_paletteEntries.load()));
    }
}

int RecolorRun::finish()
{
    // Stops before the next rename by itself once interrupted; what is staged then is removed.
    m_writer.finish();
    m_writer.discard();
    if (interrupted()) {
        const int files = static_cast<int>(m_request.files.size());
        const int written = m_written.load();
        m_console.error(QStringLiteral("interrupted: %1 of %2 files were written, the other %3 were left as they were")
                            .arg(written)
                            .arg(files)
                            .arg(files - written));
        return InterruptedExit;
    }
    tellSummary();
    m_console.line(QStringLiteral("%1files recolored: %2, pixels changed: %3, files failed: %4")
                       .arg(m_request.dryRun ? QStringLiteral("dry run, nothing written: ") : QString())
                       .arg(m_recolored.load())
                       .arg(m_changed.load())
                       .arg(m_failed.load()));
    return m_failed.load() > 0 ? 1 : 0;
}

}  // namespace

int runRecolor(const RecolorRequest& request)
{
    // From the first moment: an interrupt while the recipe is read still ends in the same words.
    catchInterrupts();
    Console console;
    // The window's reader: the same bounds, the same refusal of a recipe with any fault.
    RecipeLoad recipe = loadRecipeFile(request.recipe);
    if (!recipe) {
        console.error(recipeLoadFaultText(recipe.fault()));
        return 2;
    }
    if (request.outputDir && !request.dryRun) {
        if (const Result<void, PictureFault> made = makeFolder(*request.outputDir); !made) {
            console.error(saveFaultText(made.fault()));
            return 2;
        }
    }
    // Sized once, here: the files recolored at once, and the threads that share a big picture.
    setWorkerThreads(request.jobs);
    if (workerPool().threads() == 0) {
        console.error(QStringLiteral("cannot start a worker thread (%1)").arg(QString::fromStdString(workerPool().shortfall())));
        return 1;
    }
    // Kept until the end: a read given up may still be running inside it.
    RecolorRun run(request, std::move(recipe).value(), console);
    return endProcess(run.run());
}

}  // namespace tintora
