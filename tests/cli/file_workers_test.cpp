// Files done by the worker pool; a read that outlasts the limit is given up and the rest go on,
// never with more reads at once than the jobs asked for.

#include "cli/file_workers.h"
#include "support/sink_guards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace tintora {
namespace {

using namespace std::chrono_literals;

using test::TimeLimitGuard;

void waitForGivenUpReads()
{
    for (int i = 0; i < 5000 && givenUpReadsRunning(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(RunFileWork, AReadPastTheLimitIsGivenUpTheOtherFilesAreDoneAndNoMoreThanTheJobsRead)
{
    const TimeLimitGuard limit(50ms);
    std::mutex mutex;
    std::set<int> done;
    std::set<int> givenUp;
    int ticks = 0;
    auto reading = std::make_shared<std::atomic<int>>(0);
    auto mostReading = std::make_shared<std::atomic<int>>(0);
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto hasGivenUp = std::make_shared<std::atomic<bool>>(false);
    runFileWork({
        .files = 12,
        .jobs = 2,
        .process = [&, reading, mostReading, release, hasGivenUp](int id, ReadWatch& watch) {
            // File 2 is read until the test lets it go; the files after it are taken only once
            // it was given up, so that they overlap whatever worker might start in its place.
            while (id > 2 && !*hasGivenUp) {
                std::this_thread::sleep_for(1ms);
            }
            watch.startRead(id);
            const int now = ++*reading;
            int most = mostReading->load();
            while (most < now && !mostReading->compare_exchange_weak(most, now)) {
            }
            while (id == 2 && !*release) {
                std::this_thread::sleep_for(1ms);
            }
            std::this_thread::sleep_for(2ms);
            --*reading;
            if (!watch.endRead()) {
                return false;
            }
            const std::lock_guard lock(mutex);
            done.insert(id);
            return true;
        },
        .tick = [&](int) { ++ticks; },
        .givenUp = [&, hasGivenUp](int id) {
            givenUp.insert(id);
            *hasGivenUp = true;
        },
        .stop = [] { return false; },
    });
    EXPECT_EQ(done, (std::set<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(givenUp, (std::set<int>{2}));
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(givenUpReadsRunning());
    // The worker held by the read given up was not replaced by another.
    EXPECT_EQ(mostReading->load(), 2);

    *release = true;
    waitForGivenUpReads();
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

// The watcher gives up whatever is being read, as fast as it can, while the reader moves from
// file to file: every file the watcher names is one the reader dropped, and no other.
TEST(ReadWatch, GivesUpOnlyTheFileStillBeingRead)
{
    constexpr int Files = 200000;
    ReadWatch watch;
    std::atomic<bool> over{false};
    std::vector<int> named;
    std::thread watcher([&] {
        while (!over) {
            if (const int file = watch.giveUp(); file >= 0) {
                named.push_back(file);
            }
        }
    });
    std::vector<int> dropped;
    for (int file = 0; file < Files; ++file) {
        watch.startRead(file);
        if (!watch.endRead()) {
            dropped.push_back(file);
            watch.leave();
        }
    }
    over = true;
    watcher.join();
    EXPECT_EQ(named, dropped);
    EXPECT_FALSE(givenUpReadsRunning());
}

}  // namespace
}  // namespace tintora
