// The program driven by real X input: load a tile through the load dialog, type a new color,
// convert, save through the save dialog, and check the saved file's pixels.

#include "main_window_fixture.h"

#include "support/test_support.h"

#include "platform/form_window.h"
#include "pictures/picture_file.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace tintora::test {
namespace {

const QString MainTitle = QStringLiteral("^View the Tile and Convert the Colors$");
const QString LoadTitle = QStringLiteral("^Load the Tile");
const QString SaveTitle = QStringLiteral("^Save the New Colored Tile$");

// Runs xdotool commands one after another without blocking the event loop, so the
// program under test may be this very process, waiting inside a modal dialog. Windows are
// found by title among those of the process under test only, never another program's.
class XdotoolScript : public QObject {
public:
    explicit XdotoolScript(qint64 pid) : m_pid(QString::number(pid)) {}

    enum class Kind { Run, WaitUntilGone };
    struct Step {
        Kind kind;
        QStringList args;
    };

    void add(QStringList args) { m_steps.push_back({Kind::Run, std::move(args)}); }
    void waitUntilGone(const QString& title)
    {
        m_steps.push_back({Kind::WaitUntilGone, {"search", "--all", "--onlyvisible", "--pid", m_pid, "--name", title}});
    }
    // Clicks at x, y in the visible window titled title, waiting for it and focusing it first.
    void click(const QString& title, int x, int y) { add(onWindow(title) + clickAt(x, y)); }
    // Clicks into a box of that window, selects its text and types text over it.
    void type(const QString& title, int x, int y, const QString& text)
    {
        // "type" takes every later word as text, so it ends the command.
        add(onWindow(title) + clickAt(x, y) + QStringList{"key", "ctrl+a", "type", "--delay", "20", text});
    }

    void start()
    {
        connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) { stepDone(code, status); });
        runStep();
    }
    bool done() const { return m_next >= m_steps.size() || m_failed; }
    bool failed() const { return m_failed; }
    QString log() const { return m_log; }

private:
    QStringList onWindow(const QString& title) const
    {
        return {"search", "--sync", "--all", "--onlyvisible", "--pid", m_pid, "--name", title, "windowfocus", "--sync", "%1"};
    }
    static QStringList clickAt(int x, int y)
    {
        return {"mousemove", "--window", "%1", QString::number(x), QString::number(y), "click", "1"};
    }

    void runStep()
    {
        if (m_next >= m_steps.size()) {
            return;
        }
        m_log += QStringLiteral("xdotool ") + m_steps[m_next].args.join(QLatin1Char(' ')) + QLatin1Char('\n');
        m_process.start(QStringLiteral("xdotool"), m_steps[m_next].args);
    }

    void stepDone(int code, QProcess::ExitStatus status)
    {
        m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
        const Step& step = m_steps[m_next];
        if (step.kind == Kind::WaitUntilGone) {
            if (code == 0) {  // still there: look again shortly
                QTimer::singleShot(50, this, [this] { runStep(); });
                return;
            }
        } else if (status != QProcess::NormalExit || code != 0) {
            m_failed = true;
            return;
        }
        ++m_next;
        runStep();
    }

    QString m_pid;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_failed = false;
    QProcess m_process;
    QString m_log;
};

ColorValue twoColors(int x, int y)
{
    return (x + y) % 3 == 0 ? makeColor(40, 80, 120) : makeColor(200, 180, 20);
}

TEST(X11EndToEnd, LoadEditConvertSaveThroughRealInput)
{
    if (!x11Available()) {
        GTEST_SKIP() << "needs an X server";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    TemporaryCurrentDir dir;
    const QImage picture = pictureOf(32, 32, twoColors);
    writePicture(picture, QStringLiteral("tile.bmp"));

    // The most used color (row 0) becomes pure red; the other stays.
    Tile expected = tileOf(picture);
    for (ColorValue& c : expected.colors) {
        if (c == makeColor(200, 180, 20)) {
            c = makeColor(255, 0, 0);
        }
    }

    [[maybe_unused]] bool ended = false;
    [[maybe_unused]] std::optional<ProgramEndGuard> endSink;
    QProcess program;
    QPointer<frmMain> window;
#ifdef TINTORA_BINARY
    // A window of another process with the program's title, shown first, must not be driven.
    QWidget decoy;
    decoy.setWindowTitle(QStringLiteral("View the Tile and Convert the Colors"));
    decoy.resize(552, 573);
    decoy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&decoy));
    program.setWorkingDirectory(dir.root());
    program.start(QStringLiteral(TINTORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();
#else
    endSink.emplace([&] { ended = true; });
    window = new frmMain;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const qint64 pid = QCoreApplication::applicationPid();
#endif

    XdotoolScript script(pid);
    script.click(MainTitle, 428, 52);  // "Load Tile (32x32 Pixels)"
    script.type(LoadTitle, 91, 65, QStringLiteral("tile.bmp"));
    script.click(LoadTitle, 407, 93);  // "OK"
    script.waitUntilGone(LoadTitle);
    script.type(MainTitle, 245, 49, QStringLiteral("255"));  // row 0's new red, green and blue
    script.type(MainTitle, 272, 49, QStringLiteral("0"));
    script.type(MainTitle, 299, 49, QStringLiteral("0"));
    script.click(MainTitle, 428, 108);  // "Convert Colors"
    script.click(MainTitle, 428, 164);  // "Save New Tile (32x32 Pixels)"
    script.type(SaveTitle, 327, 309, QStringLiteral("out.bmp"));
    script.click(SaveTitle, 267, 358);  // "Save"
    script.waitUntilGone(SaveTitle);
    script.click(MainTitle, 428, 220);  // "Exit"
    script.start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, 60000)) << script.log().toStdString();
    EXPECT_FALSE(script.failed()) << script.log().toStdString();
#ifdef TINTORA_BINARY
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(program.exitCode(), 0);
#else
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
    endSink.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    delete window;
#endif

    const PictureLoad saved = loadPictureFile(QStringLiteral("out.bmp"));
    ASSERT_TRUE(saved.ok()) << loadFaultText(saved.fault()).toStdString() << "\n" << script.log().toStdString();
    EXPECT_EQ(saved->size(), QSize(32, 32));
    EXPECT_EQ(tileOf(*saved), expected);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

}  // namespace
}  // namespace tintora::test
