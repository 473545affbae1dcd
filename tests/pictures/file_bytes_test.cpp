// A large file's bytes are mapped; another program cutting the file short must not take the
// program down, and is told.

#include "pictures/file_bytes.h"

#include "support/file_contents.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tintora {
namespace {

// An editor that saves in place cuts the file short while it writes it.
TEST(FileBytesTest, AMappedFileCutShortReadsAsZerosAndSaysSo)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.bmp"));
    const QByteArray written(qint64{8} << 20, 'x');
    const qint64 kept = qint64{3} << 20;
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "left alone");
        test::writeBytes(name, written);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = fileBytes(file, qint64{64} << 20);
        ASSERT_EQ(bytes.size(), written.size());
        if (cut) {
            QFile cutter(name);
            ASSERT_TRUE(cutter.open(QIODevice::ReadWrite));
            ASSERT_TRUE(cutter.resize(kept));
        }
        const auto lost = bytes.begin() + kept;
        EXPECT_TRUE(std::all_of(bytes.begin(), lost, [](char c) { return c == 'x'; }));
        EXPECT_TRUE(std::all_of(lost, bytes.end(), [cut](char c) { return c == (cut ? '\0' : 'x'); }));
        EXPECT_EQ(fileBytesCut(file), cut);
        file.close();
        EXPECT_FALSE(fileBytesCut(file));
    }
}

}  // namespace
}  // namespace tintora
