// A file's bytes are read with pread: whole, or only the parts a decoder asks for, and a file
// cut short before such a part is told, never read as zeros.

#include "pictures/file_bytes.h"

#include "support/file_contents.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tintora {
namespace {

// Writes files with known bytes and reads them back through readFileBytes, with and without a
// callback that names the needed ranges. The callback receives the head of the file and its full
// size, and returns ranges or nothing. The result is as long as the file in either case, with
// zeros where nothing was read. Each read is given this limit of 64 MiB, well above the largest
// file here.
constexpr qint64 Limit = qint64{64} << 20;

// The bytes run from a to w, so none is zero and an unread gap cannot pass for data. The period of
// 23 divides no power of two, so a block put in the wrong place shows: byte 0 is a, while byte
// 65536 is j, since 65536 % 23 is 9.
QByteArray numbered(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + i % 23);
    }
    return bytes;
}

class FileBytesTest : public ::testing::Test {
protected:
    QString name() const { return m_dir.filePath(QStringLiteral("file.bin")); }
    // The file is closed on return, so the result is examined without its handle.
    Result<FileBytes, FileBytesFault> read(const NeededRanges& needed = {})
    {
        QFile file(name());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return readFileBytes(file.handle(), Limit, needed);
    }

    QTemporaryDir m_dir;
};

TEST_F(FileBytesTest, AFileIsReadWholeUnlessAPartIsAskedFor)
{
    // The empty file, one far below the 64 KiB head, one exactly that long and one well beyond it.
    for (const qint64 size : {qint64{0}, qint64{10}, qint64{64} << 10, qint64{3} << 20}) {
        SCOPED_TRACE(size);
        const QByteArray written = numbered(size);
        test::writeBytes(name(), written);
        const auto whole = read();
        ASSERT_TRUE(whole.ok());
        EXPECT_EQ(whole->view(), written);
        // Asked, but with nothing to say: whole again.
        const auto unasked = read([](QByteArrayView, qint64) { return std::optional<std::vector<ByteRange>>(); });
        ASSERT_TRUE(unasked.ok());
        EXPECT_EQ(unasked->view(), written);
    }
}

TEST_F(FileBytesTest, OnlyTheHeadAndTheAskedPartsAreRead)
{
    const qint64 size = qint64{8} << 20;
    const QByteArray written = numbered(size);
    test::writeBytes(name(), written);
    const qint64 at = qint64{5} << 20;
    qint64 toldSize = 0;
    const auto parts = read([&](QByteArrayView head, qint64 fileSize) {
        EXPECT_EQ(head, written.first(head.size()));
        toldSize = fileSize;
        return std::optional(std::vector<ByteRange>{{at, 1000}});
    });
    ASSERT_TRUE(parts.ok());
    EXPECT_EQ(toldSize, size);
    const QByteArrayView bytes = parts->view();
    // The view spans the whole file, so offsets taken from the file stay valid in it although most
    // of it was not read.
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.first(64 << 10), written.first(64 << 10));
    EXPECT_EQ(bytes.sliced(at, 1000), written.sliced(at, 1000));
    // From byte 65536 up to 5 MiB the source has no zero byte, so zeros here prove the gap was not
    // read and that the head ends at 64 KiB.
    EXPECT_TRUE(std::all_of(bytes.begin() + (64 << 10), bytes.begin() + at, [](char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + at + 1000, bytes.end(), [](char c) { return c == 0; }));
}

// An editor that saves in place cuts the file short while it is read.
TEST_F(FileBytesTest, AFileCutShortBeforeAnAskedPartIsTold)
{
    test::writeBytes(name(), numbered(qint64{8} << 20));
    const auto cut = read([&](QByteArrayView, qint64) {
        QFile cutter(name());
        // The callback runs once the size is known and before the asked part is read, so the cut
        // falls between the two. The part starts at 5 MiB, past the new end at 3 MiB. ReadWrite
        // matters, as WriteOnly would empty the file on opening.
        EXPECT_TRUE(cutter.open(QIODevice::ReadWrite) && cutter.resize(qint64{3} << 20));
        return std::optional(std::vector<ByteRange>{{qint64{5} << 20, 1000}});
    });
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.fault().kind, FileBytesFaultKind::CutShort);
}

}  // namespace
}  // namespace tintora
