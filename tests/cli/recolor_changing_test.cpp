// An input rewritten in place by another program while recolor reads it: each output is one
// whole version of it, or the file is refused as changed; never half of one and half of the other.

#include "bmp/bmp.h"
#include "pictures/picture_file.h"
#include "tintora_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace tintora::test {
namespace {

const ColorValue A = makeColor(170, 60, 40);
const ColorValue B = makeColor(200, 190, 170);

// Writes the two versions over each other, each in one write and a moment apart, as an editor
// saving again and again would, until stopped.
class InPlaceRewriter {
public:
    InPlaceRewriter(const QString& name, QByteArray first, QByteArray second)
        : m_fd(::open(QFile::encodeName(name).constData(), O_WRONLY | O_CLOEXEC)),
          m_thread([this, first = std::move(first), second = std::move(second)] {
              for (int round = 0; !m_stop; ++round) {
                  const QByteArray& version = round % 2 == 0 ? first : second;
                  if (::pwrite(m_fd, version.constData(), static_cast<std::size_t>(version.size()), 0) != version.size()) {
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~InPlaceRewriter()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }

private:
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class RecolorChangingInputTest : public ::testing::TestWithParam<int> {};

TEST_P(RecolorChangingInputTest, AnInputRewrittenWhileItIsReadIsNeverWrittenHalfAndHalf)
{
    const int side = GetParam();
    QTemporaryDir dir;
    const QString input = dir.filePath("art.bmp");
    const QByteArray first = encodeBmp24(pictureOf(side, side, [](int, int) { return A; }));
    const QByteArray second = encodeBmp24(pictureOf(side, side, [](int, int) { return B; }));
    ASSERT_EQ(first.size(), second.size());
    writeText(input, first);
    writeText(dir.filePath("swap.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n200,190,170 -> 4,5,6\n");

    int refused = 0;
    const InPlaceRewriter rewriter(input, first, second);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(dir.filePath("out/art.bmp"));
        const ProcessRun recolored = runTintora({"recolor", "swap.txt", "art.bmp", "-o", "out"}, dir.path());
        if (recolored.exitCode != 0) {
            EXPECT_TRUE(recolored.err.contains("tintora: Cannot load \"art.bmp\": it changed while it was read.\n"))
                << recolored.err.toStdString();
            EXPECT_FALSE(QFile::exists(dir.filePath("out/art.bmp")));
            ++refused;
            continue;
        }
        const PictureLoad written = loadPictureFile(dir.filePath("out/art.bmp"));
        ASSERT_TRUE(written.ok()) << loadFaultText(written.fault()).toStdString();
        const ColorValue top = pixelOf(*written, 0, 0);
        EXPECT_TRUE(top == makeColor(1, 2, 3) || top == makeColor(4, 5, 6));
        for (const int y : {side / 4, side / 2, side - 1}) {
            ASSERT_EQ(pixelOf(*written, side - 1, y), top) << "row " << y << " is of the other version";
        }
    }
    RecordProperty("refused", refused);
}

// A picture read whole, and a sheet big enough to be streamed row band by row band.
INSTANTIATE_TEST_SUITE_P(Sizes, RecolorChangingInputTest, ::testing::Values(1024, 2048));

}  // namespace
}  // namespace tintora::test
