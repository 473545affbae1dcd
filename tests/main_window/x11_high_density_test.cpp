// The shipped program on desktops of 100 %, 150 % and 200 % (Xft.dpi on an X server of the
// test's own): after a load, what its screen shows of the picture surfaces and of the area the
// help panel left must be this process's 1x rendering of the same window, each pixel a whole
// square of screen pixels.

#include "main_window_fixture.h"

#include "support/private_x_server.h"

#include "platform/picture_surface.h"
#include "pictures/qt_color.h"

#include <QDeadlineTimer>
#include <QRegion>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>

namespace tintora::test {
namespace {

const QString MainTitle = QStringLiteral("^View the Tile and Convert the Colors$");
const QString LoadTitle = QStringLiteral("^Load the Tile");
constexpr QSize ClientSize(552, 573);

// A 1-px checkerboard with a diagonal: any tile pixel not drawn as a whole square shows.
ColorValue checkerWithDiagonal(int x, int y)
{
    if (x == y) {
        return makeColor(255, 0, 0);
    }
    return (x + y) % 2 != 0 ? makeColor(40, 80, 120) : makeColor(200, 180, 20);
}

// Drives the program's windows on the private server through xdotool.
class Desktop {
public:
    explicit Desktop(const PrivateXServer& server) : m_env(server.environment()) {}

    ToolRun xdotool(const QStringList& args) const { return runTool(QStringLiteral("xdotool"), args, m_env); }

    // The id of the visible window whose title matches, waiting for it.
    QString windowNamed(const QString& title) const
    {
        const ToolRun run = xdotool({"search", "--sync", "--onlyvisible", "--name", title});
        return QString::fromLatin1(run.output).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    QSize sizeOf(const QString& window) const
    {
        const QString shell = QString::fromLatin1(xdotool({"getwindowgeometry", "--shell", window}).output);
        QSize size;
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("WIDTH="))) {
                size.setWidth(line.mid(6).toInt());
            } else if (line.startsWith(QLatin1String("HEIGHT="))) {
                size.setHeight(line.mid(7).toInt());
            }
        }
        return size;
    }
    bool click(const QString& window, QPoint at) const
    {
        return xdotool({"windowfocus", "--sync", window, "mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "1"})
                   .exitCode
            == 0;
    }
    bool typeInto(const QString& window, QPoint at, const QString& text) const
    {
        return xdotool({"windowfocus", "--sync", window, "mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "1", "key", "ctrl+a", "type", "--delay", "20", text})
                   .exitCode
            == 0;
    }
    bool waitUntilGone(const QString& title) const
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (xdotool({"search", "--onlyvisible", "--name", title}).exitCode != 0) {
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }
    // What the screen shows of the window, read back from the X server.
    QImage shot(const QString& window) const
    {
        const ToolRun run = runTool(QStringLiteral("import"), {"-window", window, "png:-"}, m_env);
        return QImage::fromData(run.output, "PNG").convertToFormat(QImage::Format_RGB32);
    }

private:
    QProcessEnvironment m_env;
};

// Where the screen, at factor screen pixels per window pixel, differs from the 1x reference
// within region; empty when every window pixel is a whole square of the reference's color.
QStringList differencesWithin(const QImage& screen, const QImage& reference, const QRegion& region, int factor)
{
    QStringList faults;
    int count = 0;
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb expected = reference.pixel(x, y);
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        const QPoint at(x * factor + dx, y * factor + dy);
                        const QRgb shown = screen.rect().contains(at) ? screen.pixel(at) : 0;
                        if (shown != expected && ++count <= 5) {
                            faults << QStringLiteral("window pixel (%1, %2), screen pixel (%3, %4): %5 instead of %6")
                                          .arg(x).arg(y).arg(at.x()).arg(at.y())
                                          .arg(QString::number(shown & 0xFFFFFF, 16), QString::number(expected & 0xFFFFFF, 16));
                        }
                    }
                }
            }
        }
    }
    if (count > 5) {
        faults << QStringLiteral("... %1 screen pixels in all").arg(count);
    }
    return faults;
}

class X11HighDensity : public MainWindowTest {
protected:
    // The picture surfaces, and what the help panel covered less the controls now over it.
    QRegion checkedRegion() const
    {
        QRegion region(m_window->findChild<QWidget*>(QStringLiteral("txtIntro"))->geometry());
        QRegion surfaces;
        for (QWidget* control : m_window->findChildren<QWidget*>()) {
            if (control->parentWidget() != m_window || !control->isVisible()) {
                continue;
            }
            const QRect place = control->geometry();
            if (qobject_cast<PictureSurface*>(control) != nullptr) {
                surfaces += place;
            } else {
                region -= place;
            }
        }
        return region + surfaces;
    }
};

#ifdef TINTORA_BINARY
QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Loads the tile through the program's windows on a desktop of that dpi and compares.
void checkLoadOnDesktop(int dpi, int factor, const QString& folder, const QImage& reference, const QRegion& region)
{
    PrivateXServer server(ClientSize * 2 + QSize(200, 200));
    ASSERT_TRUE(server.running());
    ASSERT_EQ(server.setXftDpi(dpi), QString());
    QProcess program;
    program.setProcessEnvironment(server.environment());
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(TINTORA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });

    const Desktop desktop(server);
    const QString main = desktop.windowNamed(MainTitle);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_EQ(sizeText(desktop.sizeOf(main)), sizeText(ClientSize * factor));
    ASSERT_TRUE(desktop.click(main, QPoint(428, 52) * factor));  // "Load Tile (32x32 Pixels)"
    const QString load = desktop.windowNamed(LoadTitle);
    ASSERT_FALSE(load.isEmpty());
    ASSERT_TRUE(desktop.typeInto(load, QPoint(91, 65) * factor, QStringLiteral("tile.bmp")));
    ASSERT_TRUE(desktop.click(load, QPoint(407, 93) * factor));  // "OK"
    ASSERT_TRUE(desktop.waitUntilGone(LoadTitle));

    // The program paints when its event loop gets to it; look until it matches or time is up.
    QStringList faults;
    const QDeadlineTimer deadline(10000);
    for (;;) {
        faults = differencesWithin(desktop.shot(main), reference, region, factor);
        if (faults.isEmpty() || deadline.hasExpired()) {
            break;
        }
        QTest::qWait(100);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
#endif

TEST_F(X11HighDensity, LoadShowsWholePixelsAndRepaintsEveryUncoveredArea)
{
#ifndef TINTORA_BINARY
    GTEST_SKIP() << "needs the program's binary";
#else
    for (const char* tool : {"Xvfb", "xrdb", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << "needs " << tool;
        }
    }
    loadPicture(pictureOf(32, 32, checkerWithDiagonal));
    ASSERT_EQ(m_window->devicePixelRatio(), 1.0);
    const QImage reference = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion region = checkedRegion();

    // 150 % rounds to a whole 2x; 100 % shows the comparison itself holds at 1x.
    struct Case {
        int dpi;
        int factor;
    };
    for (const Case& c : {Case{96, 1}, Case{144, 2}, Case{192, 2}}) {
        SCOPED_TRACE(QStringLiteral("Xft.dpi %1").arg(c.dpi).toStdString());
        checkLoadOnDesktop(c.dpi, c.factor, m_dir->root(), reference, region);
    }
#endif
}

}  // namespace
}  // namespace tintora::test
