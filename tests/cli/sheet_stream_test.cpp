// A streamed sheet's rows are read while the read is held to its time limit: once it is given
// up, no more of them are read and nothing more is written.

#include "bmp/bmp.h"
#include "cli/sheet_stream.h"
#include "support/pictures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

// Streams a 2048 x 2048 BMP from a SheetFile into an open descriptor, calling the classes directly
// instead of running the program. The order is the same throughout: the sheet is opened, the
// watch's read started, the rows streamed with recolorInto(), and the read ended. In between, the
// tests give the read up or change the file, and then check which fault comes back and that it
// names the input. No rules are passed, so what matters is how far the stream gets and not its
// colors.
void writeWhole(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Asks the descriptor, so it needs no name. A failed fstat() gives -1, which cannot equal a real
// size.
std::int64_t sizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

TEST(SheetStream, ASheetWhoseReadWasGivenUpIsReadNoFurther)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("sheet.bmp");
    {
        // The inner block closes the file, which flushes its buffer, before the sheet is opened by
        // name.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeBmp24(test::pictureOf(2048, 2048, [](int x, int y) { return makeColor(x % 256, y % 256, 7); })));
    }
    const std::optional<SheetFile> sheet = SheetFile::open(name);
    ASSERT_TRUE(sheet);
    const int whole = ::open(QFile::encodeName(dir.filePath("whole.bmp")).constData(), O_RDWR | O_CREAT, 0600);
    const int cut = ::open(QFile::encodeName(dir.filePath("cut.bmp")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(whole, 0);
    ASSERT_GE(cut, 0);

    ReadWatch watch;
    watch.startRead(0);
    // The control run: the same sheet and watch stream to the end, so the failure below can only
    // come from giving up.
    const auto recolored = sheet->recolorInto(whole, "whole.bmp", {}, watch);
    ASSERT_TRUE(recolored.ok());
    EXPECT_EQ(*recolored, 0);
    EXPECT_EQ(sizeOf(whole), sheet->outputBytes());

    // Called before the second stream starts, so that one must notice it early, without any timing
    // in the test.
    ASSERT_EQ(watch.giveUp(), 0);
    const auto givenUp = sheet->recolorInto(cut, "cut.bmp", {}, watch);
    ASSERT_FALSE(givenUp.ok());
    EXPECT_EQ(givenUp.fault().kind, PictureFaultKind::TooSlow);
    EXPECT_EQ(givenUp.fault().name, name);
    // A loose bound: it allows for some bytes at the start and rules out a pass through the
    // sheet's 12,582,966 bytes.
    EXPECT_LT(sizeOf(cut), sheet->outputBytes() / 2);
    // False tells that the read was given up; the tests that do not give up expect true.
    EXPECT_FALSE(watch.endRead());
    watch.leave();
    ::close(whole);
    ::close(cut);
}

// A sheet cut short by another program while it is streamed is the sheet's fault, not the output's.
TEST(SheetStream, ASheetCutShortWhileItIsStreamedNamesTheSheet)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("sheet.bmp");
    writeWhole(name, encodeBmp24(test::pictureOf(2048, 2048, [](int x, int y) { return makeColor(x % 256, y % 256, 7); })));
    const std::optional<SheetFile> sheet = SheetFile::open(name);
    ASSERT_TRUE(sheet);
    // Cut after the sheet was opened, so it was accepted at full size. With 6144 bytes a row
    // behind a 54-byte header, 100000 bytes hold 16 whole rows and part of the next.
    ASSERT_TRUE(QFile::resize(name, 100000));
    const int out = ::open(QFile::encodeName(dir.filePath("out.bmp")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(out, 0);
    ReadWatch watch;
    watch.startRead(0);
    const auto recolored = sheet->recolorInto(out, "out.bmp", {}, watch);
    ASSERT_FALSE(recolored.ok());
    EXPECT_EQ(recolored.fault().kind, PictureFaultKind::ChangedWhileRead);
    EXPECT_EQ(recolored.fault().name, name);
    // The time limit played no part, so the fault has to come from the missing bytes.
    EXPECT_TRUE(watch.endRead());
    ::close(out);
}

// A sheet cut short or rewritten after it was opened is the sheet's fault, never the output's.
TEST(SheetStream, ASheetChangedWhileItIsStreamedIsToldAsChanged)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("sheet.bmp");
    const QByteArray bytes = encodeBmp24(test::pictureOf(2048, 2048, [](int x, int y) { return makeColor(x % 256, y % 256, 7); }));
    // Three bytes take the place of three, so the file's size cannot give the change away.
    const QByteArray changed = QByteArray(bytes).replace(bytes.size() - 10, 3, "\1\2\3");
    // Writes the sheet afresh, opens it, lets the given change happen and only then streams it.
    // Returns the fault, or nothing if the stream succeeded. It uses EXPECT because ASSERT needs a
    // function that returns void.
    const auto changedBy = [&](const std::function<void(QFile&)>& change) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const std::optional<SheetFile> sheet = SheetFile::open(name);
        EXPECT_TRUE(sheet);
        // ReadWrite does not truncate, so the change starts from the whole sheet, at its first
        // byte.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        change(file);
        file.close();
        // The output is used by all three calls, so O_TRUNC removes what the one before left.
        const int out = ::open(QFile::encodeName(dir.filePath("out.bmp")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ReadWatch watch;
        watch.startRead(0);
        const Result<std::int64_t, PictureFault> recolored = sheet->recolorInto(out, "out.bmp", {}, watch);
        EXPECT_TRUE(watch.endRead());
        ::close(out);
        return recolored.ok() ? std::optional<PictureFault>() : std::optional(recolored.fault());
    };
    const std::optional<PictureFault> cut = changedBy([](QFile& file) { file.resize(file.size() / 2); });
    ASSERT_TRUE(cut);
    EXPECT_EQ(loadFaultText(*cut), QStringLiteral("Cannot load \"%1\": it changed while it was read.").arg(name));
    const std::optional<PictureFault> rewritten = changedBy([&](QFile& file) { file.write(changed); });
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->kind, PictureFaultKind::ChangedWhileRead);
    // Reopening the file and changing nothing must not be taken for a change.
    EXPECT_FALSE(changedBy([](QFile&) {}));
}

}  // namespace
}  // namespace tintora
