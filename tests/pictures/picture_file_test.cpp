/*
 * Saves and loads real files in a fresh temporary folder and checks the pixels that come back, the
 * bytes of the BMP header and the fault given when a file cannot be read or written. Saved tiles
 * are read by loadPictureFile, by Qt and by ImageMagick, so a mistake shared by our writer and
 * reader would still show. Failed saves start from a file with known contents, then compare those
 * contents and the folder's listing after the refusal. The current folder and the file size limit
 * belong to the whole process, so destructors put them back.
 */
#include "pictures/picture_file.h"

#include "bmp/bmp.h"
#include "pictures/png_chunks.h"
#include "support/file_contents.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace tintora {
namespace {

using test::contentsOf;
using test::writeBytes;


// The kind of the load's fault; none when it gave a picture.
std::optional<PictureFaultKind> faultKindOf(const PictureLoad& load)
{
    return load ? std::nullopt : std::optional(load.fault().kind);
}

// 1,024 distinct colors, black and white among them.
QImage manyColorTile()
{
    QImage tile(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // i runs from 0 to 1,023. 37 is odd, so red alone fixes the low 8 bits of i, and blue
            // fixes i >> 2, the high 8 of its 10 bits; together they tell every i apart. i = 0 and
            // i = 256 share red 0, but their blues are 90 and 26.
            const int i = 32 * x + y;
            tile.setPixel(x, y, qRgb((i * 37) & 0xFF, (i * 11 + x) & 0xFF, (i >> 2) ^ 0x5A));
        }
    }
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    tile.setPixel(31, 31, qRgb(255, 255, 255));
    tile.setPixel(1, 0, qRgb(191, 191, 191));
    return tile;
}

using test::runningAsRoot;

// Four bytes must follow from offset at, which is not checked here. The offset need not be
// aligned: the file size sits at 2.
std::uint32_t u32At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t u16At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// Runs every case inside a fresh temporary folder made current, so names are relative.
class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    // Absolute, so it still points into m_dir after a case has changed the current folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const
    {
        // Hidden and System bring in dot files and special files, so a temporary file left by a
        // save cannot escape the listing.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    test::CurrentDirGuard m_current;  // after m_dir: the old folder is current again before removal
};

TEST_F(PictureFileTest, SavedTileLoadsBackExactlyInOurReader)
{
    const QImage tile = manyColorTile();
    ASSERT_TRUE(savePictureFile(tile, "tile.bmp").ok());
    const PictureLoad loaded = loadPictureFile("tile.bmp");
    ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
    EXPECT_EQ(loaded->format(), QImage::Format_RGB32);
    EXPECT_EQ(*loaded, tile);
}

TEST_F(PictureFileTest, SavedPicturesLoadBackExactlyInQtsReader)
{
    // The three widths need different padding to reach a multiple of 4: 32 pixels take 96 bytes
    // and none, 5 take 15 and one, 7 take 21 and three.
    for (const QImage& picture : {manyColorTile(), manyColorTile().copy(0, 0, 5, 3), manyColorTile().copy(3, 2, 7, 9)}) {
        SCOPED_TRACE(picture.width());
        ASSERT_TRUE(savePictureFile(picture, "pic.bmp").ok());
        QImage qtRead;
        ASSERT_TRUE(qtRead.load(path("pic.bmp"), "BMP"));
        EXPECT_EQ(qtRead.convertToFormat(QImage::Format_RGB32), picture);
        EXPECT_EQ(loadPictureFile("pic.bmp").valueOr({}), picture);
    }
}

TEST_F(PictureFileTest, SavedTileLoadsBackExactlyInImageMagick)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const QImage tile = manyColorTile();
    ASSERT_TRUE(savePictureFile(tile, "tile.bmp").ok());
    QProcess process;
    process.start(convert, {path("tile.bmp"), path("tile.ppm")});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QImage magickRead;
    ASSERT_TRUE(magickRead.load(path("tile.ppm"), "PPM"));
    EXPECT_EQ(magickRead.convertToFormat(QImage::Format_RGB32), tile);
}

TEST_F(PictureFileTest, BmpHeaderIs24BitUncompressedBottomUpWithPaddedRows)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    picture.setPixel(0, 2, qRgb(0xAA, 0xBB, 0xCC));  // bottom-left, so the first stored pixel
    const QByteArray bytes = encodeBmp24(picture);
    const int rowBytes = 16;  // 5 * 3 = 15, padded to 16

    // 54 + 48 = 102 bytes. The test stops here on a wrong size, because the reads below go to
    // fixed offsets without a check.
    ASSERT_EQ(bytes.size(), 54 + 3 * rowBytes);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(u32At(bytes, 2), 54u + 3 * rowBytes);
    // The pixels start after the 14-byte file header and the 40-byte info header; 24-bit pixels
    // need no palette between.
    EXPECT_EQ(u32At(bytes, 10), 54u);
    EXPECT_EQ(u32At(bytes, 14), 40u);
    EXPECT_EQ(u32At(bytes, 18), 5u);
    EXPECT_EQ(u32At(bytes, 22), 3u);  // positive height: bottom-up
    EXPECT_EQ(u16At(bytes, 26), 1u);
    EXPECT_EQ(u16At(bytes, 28), 24u);
    EXPECT_EQ(u32At(bytes, 30), 0u);
    EXPECT_EQ(u32At(bytes, 34), 3u * rowBytes);
    EXPECT_EQ(u32At(bytes, 38), 3780u);
    EXPECT_EQ(u32At(bytes, 42), 3780u);
    EXPECT_EQ(u32At(bytes, 46), 0u);
    EXPECT_EQ(u32At(bytes, 50), 0u);
    EXPECT_EQ(bytes.mid(54, 3), QByteArray("\xCC\xBB\xAA"));  // blue, green, red
    EXPECT_EQ(bytes.mid(57, 3), QByteArray("\x03\x02\x01"));
    for (int row = 0; row < 3; ++row) {
        // The one padding byte of each row, at offsets 69, 85 and 101; the last is also the last
        // byte of the file.
        EXPECT_EQ(bytes.at(54 + row * rowBytes + 15), '\0') << row;
    }
}

TEST_F(PictureFileTest, SaveReplacesAnExistingFile)
{
    writeBytes(path("old.bmp"), "not the tile");
    ASSERT_TRUE(savePictureFile(manyColorTile(), "old.bmp").ok());
    EXPECT_EQ(loadPictureFile("old.bmp").valueOr({}), manyColorTile());
    EXPECT_EQ(entries(), QStringList{"old.bmp"});
}

QStringList entriesOf(const QDir& dir)
{
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_F(PictureFileTest, FailedSaveKeepsTheExistingFileAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* what;
        QString name;
        PictureFaultKind kind;
        bool needsNonRoot;
        // Runs after keep.bmp is written, since one case takes away its write permission; empty
        // where the name alone brings the fault.
        std::function<void(const QDir&)> prepare;
    };
    const std::vector<Case> cases = {
        {"empty name", "", PictureFaultKind::NoName, false, {}},
        {"a folder", "folder", PictureFaultKind::Folder, false, [](const QDir& dir) { dir.mkdir("folder"); }},
        {"no such folder", "missing/keep.bmp", PictureFaultKind::FolderMissing, false, {}},
        {"write-protected file", "keep.bmp", PictureFaultKind::WriteProtected, true,
         [](const QDir& dir) { QFile::setPermissions(dir.filePath("keep.bmp"), QFile::ReadOwner); }},
        {"write-protected folder", "locked/x.bmp", PictureFaultKind::FolderNotWritable, true,
         [](const QDir& dir) {
             dir.mkdir("locked");
             writeBytes(dir.filePath("locked/x.bmp"), "kept");
             // The folder may be searched but not written to: x.bmp is found and is itself
             // writable, yet no file can be created or renamed beside it. That is why x.bmp is
             // written before this.
             QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
         }},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && runningAsRoot()) {
            std::cout << "skipping \"" << c.what << "\": permissions do not bind root\n";
            continue;
        }
        // Each case gets a folder of its own, so what one prepares cannot show in the next one's
        // listing. A skipped case uses up no number.
        QDir(m_dir.path()).mkdir(QString::number(++caseNumber));
        const QDir dir(path(QString::number(caseNumber)));
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        writeBytes(dir.filePath("keep.bmp"), "precious");
        if (c.prepare) {
            c.prepare(dir);
        }
        const QStringList before = entriesOf(dir);
        const PictureSave saved = savePictureFile(manyColorTile(), c.name);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.fault().kind, c.kind) << saveFaultText(saved.fault()).toStdString();
        EXPECT_EQ(saved.fault().name, c.name);
        EXPECT_EQ(entriesOf(dir), before);
        EXPECT_EQ(contentsOf(dir.filePath("keep.bmp")), "precious");
        if (dir.exists("locked")) {
            // Deleting x.bmp later needs write permission on its folder. The listing in before
            // names only locked itself, so its contents are checked apart.
            QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_EQ(contentsOf(dir.filePath("locked/x.bmp")), "kept");
            EXPECT_EQ(entriesOf(QDir(dir.filePath("locked"))), QStringList{"x.bmp"});
        }
    }
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        // SIGXFSZ would end the process by default; ignored, it leaves the write to fail with
        // EFBIG, so this comes before the limit is lowered.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit capped = m_old;
        // Only the soft limit goes down. The hard limit stays, so a process without privileges may
        // raise the soft one again in the destructor.
        capped.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    // Undoes the constructor backwards: the limit is lifted first, so the signal's old handling is
    // not back while the cap still holds.
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

TEST_F(PictureFileTest, FullDiskFailsTheSaveAndKeepsTheOldFile)
{
    writeBytes(path("keep.bmp"), "precious");
    // Declared outside the block so the result outlives the cap, which holds for the whole process
    // and would also hit a test log written to a file.
    std::optional<PictureSave> saved;
    {
        // 54 + 32 * 96 = 3,126, so the limit of 100 is reached after the header, inside the first
        // pixel row.
        FileSizeCap cap(100);  // the tile's BMP takes 3,126 bytes
        ASSERT_TRUE(cap.ok());
        saved = savePictureFile(manyColorTile(), "keep.bmp");
    }
    ASSERT_FALSE(saved->ok());
    EXPECT_EQ(saved->fault().kind, PictureFaultKind::WriteFailed);
    EXPECT_FALSE(saved->fault().detail.isEmpty()) << "the system's reason";
    EXPECT_EQ(contentsOf(path("keep.bmp")), "precious");
    EXPECT_EQ(entries(), QStringList{"keep.bmp"});
}

TEST_F(PictureFileTest, LoadErrorsNameTheFileAndSayWhy)
{
    QDir(m_dir.path()).mkdir("dir");
    writeBytes(path("x.txt"), "Just some words, no picture at all.\n");
    writeBytes(path("empty.bmp"), "");
    ASSERT_TRUE(savePictureFile(manyColorTile(), "whole.bmp").ok());
    // The 54-byte header is whole and 16 bytes of the first 96-byte row follow, so the file is
    // known as a BMP but its pixels run out.
    writeBytes(path("cut.bmp"), contentsOf(path("whole.bmp")).left(70));

    struct Case {
        QString name;
        PictureFaultKind kind;
        QString detail;
    };
    const std::vector<Case> cases = {
        {"", PictureFaultKind::NoName, {}},
        {"nothere.bmp", PictureFaultKind::Missing, {}},
        {"dir", PictureFaultKind::Folder, {}},
        {"x.txt", PictureFaultKind::NotPicture, {}},
        {"empty.bmp", PictureFaultKind::Empty, {}},
        {"cut.bmp", PictureFaultKind::Damaged, "the file is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const PictureLoad loaded = loadPictureFile(c.name);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.fault().kind, c.kind) << loadFaultText(loaded.fault()).toStdString();
        EXPECT_EQ(loaded.fault().name, c.name);
        EXPECT_EQ(loaded.fault().detail, c.detail);
    }
}

// One cause, one sentence: a file cut short is told alike whether the window reads its corner or
// recolor reads it whole, and a picture that Qt would refuse for the bytes it takes is too large,
// not damaged.
TEST_F(PictureFileTest, ACauseIsToldAlikeWhicheverWayTheFileIsRead)
{
    QImage wide(300, 200, QImage::Format_ARGB32);
    wide.fill(qRgba(10, 20, 30, 128));
    ASSERT_TRUE(wide.save(path("whole.png"), "PNG"));
    writeBytes(path("cut.png"), contentsOf(path("whole.png")).chopped(40));
    ASSERT_TRUE(savePictureFile(manyColorTile(), "whole.bmp").ok());
    writeBytes(path("cut.bmp"), contentsOf(path("whole.bmp")).left(70));
    for (const char* name : {"cut.png", "cut.bmp"}) {
        SCOPED_TRACE(name);
        const PictureLoad whole = loadPictureFile(path(name), PictureExtent::Whole);
        const PictureLoad corner = loadPictureFile(path(name), PictureExtent::TopLeftTile);
        ASSERT_FALSE(whole.ok());
        ASSERT_FALSE(corner.ok());
        EXPECT_EQ(loadFaultText(whole.fault()), loadFaultText(corner.fault()));
        EXPECT_EQ(whole.fault().detail, "the file is cut short");
    }

    // 5600 x 5600 pixels of 16-bit RGBA: within the pixel bound, but 239 MiB for Qt to allocate.
    QByteArray header(13, '\0');
    // IHDR holds width and height big-endian, then the bit depth, 16, and color type 6, RGBA. The
    // three bytes left at zero stand for deflate, the standard filters and no interlacing.
    qToBigEndian<quint32>(5600, header.data());
    qToBigEndian<quint32>(5600, header.data() + 4);
    header[8] = 16;
    header[9] = 6;
    // Ten zero bytes are no zlib stream, so the refusal has to come from the size in the header: a
    // reader that went on to decode would find a damaged file. 5,600 * 5,600 * 8 bytes is
    // 250,880,000, against a bound of 134,217,728.
    writeBytes(path("deep.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
                                     pngChunk("IDAT", QByteArray(10, '\0')) + pngChunk("IEND", {}));
    const PictureLoad deep = loadPictureFile(path("deep.png"));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.fault().kind, PictureFaultKind::PictureTooLarge) << loadFaultText(deep.fault()).toStdString();
    EXPECT_EQ(deep.fault().detail, "5600 x 5600 pixels of 64 bits, over the 128 MiB a picture may take");
}

TEST_F(PictureFileTest, UnreadableFileIsRefused)
{
    if (runningAsRoot()) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    ASSERT_TRUE(savePictureFile(manyColorTile(), "locked.bmp").ok());
    // The folder stays searchable, so the name is found and only the file's own bits stand in the
    // way: ReadDenied, not PathDenied.
    QFile::setPermissions(path("locked.bmp"), {});
    const PictureLoad loaded = loadPictureFile("locked.bmp");
    QFile::setPermissions(path("locked.bmp"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(faultKindOf(loaded), PictureFaultKind::ReadDenied);
}

TEST_F(PictureFileTest, HugeFileIsRefusedWithoutReadingIt)
{
    QFile file(path("huge.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    ASSERT_TRUE(file.resize(qint64{65} * 1024 * 1024));  // sparse: costs no disk
    file.close();
    EXPECT_EQ(faultKindOf(loadPictureFile("huge.bmp")), PictureFaultKind::TooLarge);
}

TEST_F(PictureFileTest, PngLoadsWithItsStoredColorsWhateverTheAlpha)
{
    QImage png(3, 2, QImage::Format_ARGB32);
    // Alpha 0 with a color beneath. A reader that went through a premultiplied format would lose
    // the color and give black.
    png.fill(qRgba(10, 20, 30, 0));
    png.setPixel(1, 1, qRgba(200, 100, 50, 255));
    ASSERT_TRUE(png.save(path("pic.png"), "PNG"));
    const PictureLoad loaded = loadPictureFile("pic.png");
    ASSERT_TRUE(loaded.ok()) << loadFaultText(loaded.fault()).toStdString();
    EXPECT_EQ(loaded->format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded->pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(loaded->pixel(1, 1), qRgb(200, 100, 50));
}

TEST_F(PictureFileTest, FormatIsTakenFromTheContentNotTheName)
{
    ASSERT_TRUE(manyColorTile().save(path("really_png.bmp"), "PNG"));
    ASSERT_TRUE(savePictureFile(manyColorTile(), "really_bmp.png").ok());
    EXPECT_EQ(loadPictureFile("really_png.bmp").valueOr({}), manyColorTile());
    EXPECT_EQ(loadPictureFile("really_bmp.png").valueOr({}), manyColorTile());
}

TEST_F(PictureFileTest, RelativeNamesResolveAgainstTheCurrentFolder)
{
    QDir(m_dir.path()).mkpath("a/b");
    ASSERT_TRUE(QDir::setCurrent(path("a")));
    ASSERT_TRUE(savePictureFile(manyColorTile(), "b/t.bmp").ok());
    // Checked by absolute path, since a save and a load that shared a wrong base folder would
    // still agree with each other.
    EXPECT_TRUE(QFileInfo::exists(path("a/b/t.bmp")));
    ASSERT_TRUE(QDir::setCurrent(path("a/b")));
    EXPECT_EQ(loadPictureFile("t.bmp").valueOr({}), manyColorTile());
    EXPECT_EQ(loadPictureFile("../b/t.bmp").valueOr({}), manyColorTile());
    EXPECT_EQ(loadPictureFile(path("a/b/t.bmp")).valueOr({}), manyColorTile());
}

}  // namespace
}  // namespace tintora
