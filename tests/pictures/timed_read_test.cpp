// The one timed read: a result, or a TooSlow fault once the limit has passed; a decoder whose
// read was given up stops; a JPEG of absurdly many scans is refused before it is decoded.

#include "pictures/jpeg_scans.h"
#include "pictures/stopping_buffer.h"
#include "pictures/timed_read.h"
#include "support/pictures.h"
#include "support/sink_guards.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tintora {
namespace {

using namespace std::chrono_literals;

using test::TimeLimitGuard;

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(TimedRead, GivesTheReadsResultOrGivesUpAfterTheLimit)
{
    const PictureLoad quick = TimedRead<PictureLoad>("quick.bmp", [] { return PictureLoad(QImage(2, 3, QImage::Format_RGB32)); }).wait();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->size(), QSize(2, 3));

    const PictureLoad refused = TimedRead<PictureLoad>("missing.bmp", [] { return loadPictureFile("missing.bmp"); }).wait();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.fault().kind, PictureFaultKind::Missing);

    const TimeLimitGuard limit(20ms);
    auto release = std::make_shared<std::atomic<bool>>(false);
    const PictureLoad slow = TimedRead<PictureLoad>("slow.bmp", [release] {
        while (!*release) {
            std::this_thread::sleep_for(1ms);
        }
        return PictureLoad(QImage(1, 1, QImage::Format_RGB32));
    }).wait();
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.fault().kind, PictureFaultKind::TooSlow);
    EXPECT_EQ(loadFaultText(slow.fault()), "Cannot load \"slow.bmp\": it takes too long to read (given up after 0.02 seconds).");
    EXPECT_TRUE(givenUpReadsRunning());

    *release = true;
    for (int i = 0; i < 5000 && givenUpReadsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(givenUpReadsRunning());
}

// A read that reports progress (a band of a big sheet) gets the limit again from each band:
// one that keeps coming runs past the limit many times over, one that stalls is given up.
TEST(TimedRead, AReadThatKeepsProgressingIsNotGivenUp)
{
    const TimeLimitGuard limit(60ms);
    const PictureLoad steady = TimedRead<PictureLoad>("steady.png", [] {
        for (int band = 0; band < 20; ++band) {
            std::this_thread::sleep_for(15ms);
            ReadWatch::current()->progressed();
        }
        return PictureLoad(QImage(1, 1, QImage::Format_RGB32));
    }).wait();
    EXPECT_TRUE(steady);

    auto release = std::make_shared<std::atomic<bool>>(false);
    const PictureLoad stalled = TimedRead<PictureLoad>("stalled.png", [release] {
        ReadWatch::current()->progressed();
        while (!*release) {
            std::this_thread::sleep_for(1ms);
        }
        return PictureLoad(QImage(1, 1, QImage::Format_RGB32));
    }).wait();
    ASSERT_FALSE(stalled);
    EXPECT_EQ(stalled.fault().kind, PictureFaultKind::TooSlow);
    *release = true;
    for (int i = 0; i < 5000 && givenUpReadsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(givenUpReadsRunning());
}

// A decoder that finishes after its read was given up gives no picture.
TEST(TimedRead, AReadGivenUpGivesNoPicture)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("tile.jpg");
    writeFile(name, test::jpegOfManyScans(32, 32, 10));
    ASSERT_TRUE(loadPictureFile(name));

    ReadWatch watch;
    watch.startRead(0);
    ASSERT_EQ(watch.giveUp(), 0);
    const PictureLoad load = loadPictureFile(name);
    EXPECT_FALSE(watch.endRead());
    watch.leave();
    ASSERT_FALSE(load);
    EXPECT_EQ(load.fault().kind, PictureFaultKind::TooSlow);
}

// Qt's decoders take their input piece by piece; once the read is given up the pieces stop, and
// the decoder ends with what it has instead of working through the rest of the file.
TEST(StoppingBuffer, ADecoderTakesNoMoreBytesOnceItsReadIsGivenUp)
{
    StoppingBuffer bytes(test::jpegOfManyScans(1024, 1024, MostJpegScans));
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    QImageReader reader(&bytes, "jpeg");
    ReadWatch watch;
    watch.startRead(0);
    std::thread watcher([&watch] {
        std::this_thread::sleep_for(20ms);
        watch.giveUp();
    });
    (void)reader.read();
    watcher.join();
    EXPECT_FALSE(watch.endRead());
    watch.leave();
    EXPECT_LT(bytes.pos(), bytes.size());
}

TEST(JpegScans, AreCountedUpToWhatIsEnough)
{
    const QByteArray jpeg = test::jpegOfManyScans(40, 30, 50);
    EXPECT_EQ(jpegScanCount(jpeg, 1000), 50);
    EXPECT_EQ(jpegScanCount(jpeg, 20), 20);
    const int cutShort = jpegScanCount(jpeg.left(jpeg.size() / 2), 1000);
    EXPECT_GT(cutShort, 0);
    EXPECT_LT(cutShort, 50);
    EXPECT_EQ(jpegScanCount(QByteArray("\xFF\xD8\xFF", 3), 1000), 0);
}

TEST(JpegScans, AJpegOfAbsurdlyManyScansIsRefusedUndecoded)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("hostile.jpg");
    writeFile(name, test::jpegOfManyScans(64, 64, MostJpegScans + 1));
    for (const PictureExtent extent : {PictureExtent::Whole, PictureExtent::TopLeftTile}) {
        const PictureLoad load = loadPictureFile(name, extent);
        ASSERT_FALSE(load);
        EXPECT_EQ(loadFaultText(load.fault()),
                  QStringLiteral("Cannot load \"%1\": the file is damaged (more than 1000 JPEG scans).").arg(name));
    }
    writeFile(name, test::jpegOfManyScans(64, 64, MostJpegScans));
    EXPECT_TRUE(loadPictureFile(name));
}

}  // namespace
}  // namespace tintora
