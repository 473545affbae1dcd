// Files done on several threads; a read that outlasts the limit is given up and the rest go on.

#include "cli/file_workers.h"
#include "cli/read_time_limit.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace tintora {
namespace {

using namespace std::chrono_literals;

TEST(RunFileWork, AReadPastTheLimitIsGivenUpAndTheOtherFilesAreDone)
{
    std::mutex mutex;
    std::set<int> done;
    std::set<int> givenUp;
    int ticks = 0;
    auto release = std::make_shared<std::atomic<bool>>(false);
    runFileWork({
        .files = 6,
        .jobs = 2,
        .readLimit = 50ms,
        .process = [&, release](int id, ReadWatch& watch) {
            watch.startRead(id);
            while (id == 2 && !*release) {
                std::this_thread::sleep_for(1ms);
            }
            if (!watch.endRead()) {
                return false;
            }
            const std::lock_guard lock(mutex);
            done.insert(id);
            return true;
        },
        .tick = [&](int) { ++ticks; },
        .givenUp = [&](int id) { givenUp.insert(id); },
        .stop = [] { return false; },
    });
    EXPECT_EQ(done, (std::set<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(givenUp, (std::set<int>{2}));
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(givenUpReadsRunning());

    *release = true;
    for (int i = 0; i < 5000 && givenUpReadsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(givenUpReadsRunning());
}

TEST(RunFileWork, StopsBetweenFilesWhenAsked)
{
    std::atomic<int> done{0};
    runFileWork({
        .files = 1000,
        .jobs = 3,
        .process = [&](int id, ReadWatch& watch) {
            watch.startRead(id);
            ++done;
            return watch.endRead();
        },
        .tick = [](int) {},
        .givenUp = [](int) {},
        .stop = [&] { return done >= 10; },
    });
    EXPECT_GE(done, 10);
    EXPECT_LE(done, 13);  // each thread finishes the file it has
}

}  // namespace
}  // namespace tintora
