// A read that outlasts its time limit is given up with a TooSlow fault; the others give their result.

#include "cli/read_time_limit.h"
#include "pictures/picture_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tintora {
namespace {

using namespace std::chrono_literals;

// Runs three reads through readWithin: one that succeeds, one that fails by itself and one that
// outlasts its limit. A read in time hands back its own result or fault, while a late one is
// answered with TooSlow and goes on running in the background until it ends.
TEST(ReadWithin, GivesTheReadsResultOrGivesUpAfterTheLimit)
{
    const PictureLoad quick = readWithin<PictureLoad>("quick.bmp", 5s, [] { return PictureLoad(QImage(2, 3, QImage::Format_RGB32)); });
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->size(), QSize(2, 3));

    const PictureLoad refused = readWithin<PictureLoad>("missing.bmp", 5s, [] { return loadPictureFile("missing.bmp"); });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.fault().kind, PictureFaultKind::Missing);

    std::atomic<bool> release{false};
    const PictureLoad slow = readWithin<PictureLoad>("slow.bmp", 20ms, [&release] {
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
        return PictureLoad(QImage(1, 1, QImage::Format_RGB32));
    });
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.fault().kind, PictureFaultKind::TooSlow);
    // The limit of 20ms is shown in seconds, hence 0.02.
    EXPECT_EQ(loadFaultText(slow.fault()), "Cannot load \"slow.bmp\": it takes too long to read (given up after 0.02 seconds).");
    EXPECT_TRUE(givenUpReadsRunning());

    release = true;
    // The read left behind still uses release, a local variable, so it has to end before this
    // function returns.
    for (int i = 0; i < 5000 && givenUpReadsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(givenUpReadsRunning());
}

}  // namespace
}  // namespace tintora
