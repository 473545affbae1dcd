// A picture that is slow to read: other controls wait while Exit still works, a read past the
// time limit is given up with its message, and the window changes only after a read succeeds.

#include "main_window_fixture.h"

#include "main_window/color_row.h"
#include "platform/button.h"
#include "pictures/timed_read.h"
#include "platform/picture_read_wait.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tintora::test {
namespace {

// Holds a reading thread until the test opens it.
class Gate {
public:
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }

    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// A reader that reads the tile only once the gate opens.
PictureReader gatedReader(const std::shared_ptr<Gate>& gate)
{
    return [gate](const QString& name) {
        gate->pass();
        return loadPictureFile(name, PictureExtent::TopLeftTile);
    };
}

void waitForReadsToEnd()
{
    while (givenUpReadsRunning()) {
        QTest::qWait(1);
    }
    QCoreApplication::processEvents();
}

ColorValue redRamp(int x, int)
{
    return makeColor(x * 8, 0, 0);
}

ColorValue blueRamp(int, int y)
{
    return makeColor(0, 0, y * 8);
}

class SlowLoadTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loadPicture(pictureOf(32, 32, redRamp), QStringLiteral("first.bmp"));
        writePicture(pictureOf(32, 32, blueRamp), QStringLiteral("slow.bmp"));
        m_messages.clear();
    }

    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

TEST_F(SlowLoadTest, AReadPastTheTimeLimitIsGivenUpWithItsMessageAndChangesNothing)
{
    const PictureReaderGuard reader(gatedReader(m_gate));
    const TimeLimitGuard limit(std::chrono::milliseconds{20});
    const WindowSnapshot before = snapshotOf(*m_window);
    EXPECT_FALSE(m_window->loadTileNamed(QStringLiteral("slow.bmp")));
    const WindowSnapshot after = snapshotOf(*m_window);
    EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_messages, QStringList{QStringLiteral(
                              "Load Tile: Cannot load \"slow.bmp\": it takes too long to read (given up after 0.02 seconds).")});
    // The thread given up finishes later; its picture reaches nothing.
    m_gate->open();
    waitForReadsToEnd();
    EXPECT_EQ(snapshotOf(*m_window), before);
}

TEST_F(SlowLoadTest, WhileAPictureIsReadExitWorksAndNothingElseTakesInput)
{
    const PictureReaderGuard reader(gatedReader(m_gate));
    const TimeLimitGuard limit(std::chrono::hours{1});
    bool ended = false;
    const ProgramEndGuard end([&] {
        ended = true;
        m_gate->open();
    });
    QString typedDuringTheRead;
    QTimer::singleShot(0, m_window, [&] {
        retype(m_window->row(0).txtNewRed(), QStringLiteral("99"));
        typedDuringTheRead = m_window->row(0).txtNewRed()->text();
        clickOn(m_window->cmdExit());
    });
    const QString before = m_window->row(0).txtNewRed()->text();
    EXPECT_TRUE(m_window->loadTileNamed(QStringLiteral("slow.bmp")));
    EXPECT_TRUE(ended) << "Exit was not handled during the read";
    EXPECT_EQ(typedDuringTheRead, before);
    // Exit closed the window; it goes only once the handler under the wait has returned.
    ASSERT_FALSE(m_window.isNull());
    EXPECT_EQ(m_window->picOldTiles()->readPixel(0, 31), blueRamp(0, 31));
    waitForReadsToEnd();
    flushDeletes();
    EXPECT_TRUE(m_window.isNull());
}

}  // namespace
}  // namespace tintora::test
