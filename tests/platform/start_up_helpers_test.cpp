/*
 * Checks two start-up aids by their effects: the helper thread by the core mask its work sees and
 * a run counter, the warm-up by the address of the window's pixels before and after the first
 * paint.
 */
#include "platform/backing_store_warm_up.h"
#include "platform/form_window.h"
#include "platform/helper_thread.h"

#include <QBackingStore>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>

namespace tintora {
namespace {

TEST(HelperThreadTest, RunsTheWorkOffTheCallersCoreAndJoinsWhenDestroyed)
{
    cpu_set_t processCores;
    CPU_ZERO(&processCores);
    ASSERT_EQ(sched_getaffinity(0, sizeof processCores, &processCores), 0);
    std::atomic<int> runs = 0;
    bool callersCoreAllowed = true;
    int callersCore = -1;
    {
        callersCore = sched_getcpu();
        // The work writes through references to locals; the end of this block destroys the helper,
        // which joins the thread, so they are settled before they are read.
        HelperThread helper([&] {
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed);
            callersCoreAllowed = CPU_ISSET(callersCore, &allowed);
            ++runs;
        });
    }
    EXPECT_EQ(runs, 1);
    // A single core is all there is to share.
    EXPECT_EQ(callersCoreAllowed, CPU_COUNT(&processCores) < 2);
}

TEST(HelperThreadTest, JoiningTwiceIsHarmless)
{
    std::atomic<int> runs = 0;
    HelperThread helper([&] { ++runs; });
    helper.join();
    helper.join();
    EXPECT_EQ(runs, 1);
}

TEST(BackingStoreWarmUpTest, TheFirstPaintUsesTheStoreMadeAheadAndShowsWhatItPaints)
{
    QPointer<FormWindow> window = new FormWindow(QStringLiteral("Warm"), QSize(240, 160), WindowFrame::Sizable);
    QPalette face = window->palette();
    face.setColor(QPalette::Window, QColor(12, 34, 56));
    window->setPalette(face);
    // Asking for winId creates the native window without showing it.
    window->winId();
    const uchar* madeAhead = nullptr;
    {
        const BackingStoreWarmUp warmUp(*window);
        auto* image = static_cast<QImage*>(window->backingStore()->paintDevice());
        ASSERT_NE(image, nullptr);
        // constBits does not detach the image, so the address can be compared later; bits might
        // copy the pixels first.
        madeAhead = image->constBits();
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto* painted = static_cast<QImage*>(window->backingStore()->paintDevice());
    // Made again at the first paint, the store would have cost its pages twice.
    EXPECT_EQ(painted->constBits(), madeAhead);
    // The center of the 240 by 160 window, away from any edge.
    EXPECT_EQ(painted->pixelColor(120, 80), QColor(12, 34, 56));
    delete window;
}

}  // namespace
}  // namespace tintora
