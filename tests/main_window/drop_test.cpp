// Dropping a file on the main window loads it as the load dialog's hand-off would; any other
// drag is refused and changes nothing.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace tintora::test {
namespace {

ColorValue checkers(int x, int y)
{
    // Squares of 4 pixels: (0, 0) gives 0 and the blue color, (4, 0) gives 1 and the red one, (4,
    // 4) gives 2 and blue again.
    return (x / 4 + y / 4) % 2 ? makeColor(200, 30, 60) : makeColor(10, 140, 220);
}

ColorValue bands(int x, int)
{
    // Over columns 0 to 31 red climbs from 0 to 248 while blue falls from 255 to 7, one color per
    // column. A tile of this cannot be mistaken for one of checkers.
    return makeColor(x * 8, 90, 255 - x * 8);
}

// Data as a file manager offers it: the addresses, and their text as well.
std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    QStringList lines;
    for (const QUrl& url : urls) {
        lines << url.toString();
    }
    // The text goes along so that a text box is offered something it could insert. Dropped there,
    // the file must still be loaded and not pasted as an address.
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

// The expected result of a drop is not written out but taken from a load by name, so these tests
// hold the two ways of loading equal.
class DropTest : public MainWindowTest {
protected:
    QUrl fileUrl(const QString& name) const { return QUrl::fromLocalFile(m_dir->path(name)); }

    // The window a load by name leaves, in a second window next to the one under test.
    WindowSnapshot loadedByName(const QString& path)
    {
        QPointer<frmMain> other = new frmMain;
        other->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(other));
        other->loadTileNamed(path);
        const WindowSnapshot loaded = snapshotOf(*other);
        delete other;
        return loaded;
    }
};

// Where a file may be let go: the help panel, the grid's boxes, a view, a button, bare face.
using ControlOf = std::function<QWidget*(frmMain&)>;
// The control is found through a function because the table is written without a particular
// window; it is called with the window under test.
struct DropPlace {
    const char* name;
    ControlOf control;
};

TEST_F(DropTest, OneFileLoadsAsTheLoadButtonWouldWithItsName)
{
    writePicture(pictureOf(32, 32, checkers), QStringLiteral("first.bmp"));
    writePicture(pictureOf(40, 20, bands), QStringLiteral("second.png"));
    const DropPlace places[] = {
        {"the help panel, before the first load", [](frmMain& w) -> QWidget* { return w.txtIntro(); }},
        {"a new red box", [](frmMain& w) -> QWidget* { return w.row(0).txtNewRed(); }},
        {"a disabled old red box", [](frmMain& w) -> QWidget* { return w.row(1).txtOldRed(); }},
        {"the old tiles", [](frmMain& w) -> QWidget* { return w.picOldTiles(); }},
        {"the load button", [](frmMain& w) -> QWidget* { return w.cmdLoad(); }},
        {"the bare window", [](frmMain& w) -> QWidget* { return &w; }},
    };
    int n = 0;
    for (const DropPlace& place : places) {
        SCOPED_TRACE(place.name);
        // The files alternate: n = 1 takes first.bmp, n = 2 second.png, and so on. Each drop must
        // then change the picture, and one that did nothing would leave the previous file's tile
        // and fail.
        const QString name = m_dir->path(++n % 2 ? QStringLiteral("first.bmp") : QStringLiteral("second.png"));
        // This comes from a fresh window, while the window under test has already taken the
        // earlier drops, so a trace left by any of them shows as a difference.
        const WindowSnapshot expected = loadedByName(name);
        QWidget* target = place.control(*m_window);
        // The window itself needs a point that no control covers. For a control no point is given,
        // and dragAndDrop chooses.
        const std::optional<QPoint> at = target == m_window ? std::optional<QPoint>(QPoint(450, 280)) : std::nullopt;
        const DropOutcome outcome = dragAndDrop(target, *dragOf({QUrl::fromLocalFile(name)}), at);
        EXPECT_TRUE(outcome.entered);
        EXPECT_TRUE(outcome.dropped);
        EXPECT_EQ(snapshotOf(*m_window), expected) << differences(snapshotOf(*m_window), expected).join(' ').toStdString();
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

TEST_F(DropTest, AFileThatCannotBeLoadedIsReportedAsByNameAndChangesNothing)
{
    writePicture(pictureOf(32, 32, checkers), QStringLiteral("good.bmp"));
    QFile broken(m_dir->path(QStringLiteral("broken.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Begins with the two letters that mark a BMP, but no valid header follows, so the file exists
    // and can be read and still gives no picture.
    broken.write("BM not really");
    broken.close();

    for (bool loadedFirst : {false, true}) {
        SCOPED_TRACE(loadedFirst ? "after a load" : "in the opening state");
        if (loadedFirst) {
            loadPicture(pictureOf(32, 32, bands));
        }
        for (const QString& name : {QStringLiteral("broken.bmp"), QStringLiteral("missing.bmp")}) {
            // Covers both attempts below: neither the load by name nor the drop may change the
            // window.
            const WindowSnapshot before = snapshotOf(*m_window);
            m_messages.clear();
            EXPECT_FALSE(m_window->loadTileNamed(m_dir->path(name)));
            // What the load by name reported is the measure for the drop, so the wording is not
            // repeated here. The size check below rules out that both stayed silent.
            const QStringList byName = m_messages;
            m_messages.clear();
            const DropOutcome outcome = dragAndDrop(m_window->picOldTiles(), *dragOf({fileUrl(name)}));
            // The drop itself is accepted even for missing.bmp: a drag is judged by what it
            // offers, one local file, and the file's state matters only when it is loaded.
            EXPECT_TRUE(outcome.dropped);
            EXPECT_EQ(m_messages, byName);
            EXPECT_EQ(m_messages.size(), 1);
            EXPECT_EQ(snapshotOf(*m_window), before);
        }
    }
}

TEST_F(DropTest, AnythingButOneLocalFileIsRefusedAndChangesNothing)
{
    writePicture(pictureOf(32, 32, checkers), QStringLiteral("a.bmp"));
    writePicture(pictureOf(32, 32, bands), QStringLiteral("b.bmp"));
    struct Refused {
        const char* name;
        // Makes new data for each drag, since one entry is dragged over several controls.
        std::function<std::unique_ptr<QMimeData>()> data;
    };
    // The order matters: the last loop of this test picks the first two entries by index.
    const Refused refused[] = {
        {"two files", [&] { return dragOf({fileUrl("a.bmp"), fileUrl("b.bmp")}); }},
        {"a file on the web", [] { return dragOf({QUrl(QStringLiteral("https://example.org/a.bmp"))}); }},
        {"a file on another machine", [] { return dragOf({QUrl(QStringLiteral("sftp://host/tmp/a.bmp"))}); }},
        {"text that names a file", [&] {
             auto data = std::make_unique<QMimeData>();
             // Only text and no address list, so a path that does exist must still not count as a
             // file.
             data->setText(m_dir->path("a.bmp"));
             return data;
         }},
    };
    for (bool loadedFirst : {false, true}) {
        SCOPED_TRACE(loadedFirst ? "after a load" : "in the opening state");
        if (loadedFirst) {
            loadPicture(pictureOf(32, 32, bands));
        }
        for (const Refused& r : refused) {
            SCOPED_TRACE(r.name);
            const WindowSnapshot before = snapshotOf(*m_window);
            for (QWidget* target : {static_cast<QWidget*>(m_window->txtIntro()),
                                     static_cast<QWidget*>(m_window->picOldTiles()),
                                     static_cast<QWidget*>(m_window->cmdExit())}) {
                // The temporary that owns the data lives to the end of this statement, and so
                // through the whole drag.
                const DropOutcome outcome = dragAndDrop(target, *r.data());
                EXPECT_FALSE(outcome.entered) << target->objectName().toStdString();
            }
            EXPECT_EQ(snapshotOf(*m_window), before) << differences(snapshotOf(*m_window), before).join(' ').toStdString();
        }
    }
    // A new-color box takes files as the window does: neither two paths nor a web address as text.
    const WindowSnapshot before = snapshotOf(*m_window);
    // Takes two files and the web address only. The plain text entry is left out, as a box for
    // typing may have its own use for text.
    for (int r = 0; r < 2; ++r) {
        const DropOutcome outcome = dragAndDrop(m_window->row(0).txtNewGreen(), *refused[r].data());
        EXPECT_FALSE(outcome.entered) << refused[r].name;
    }
    EXPECT_EQ(snapshotOf(*m_window), before);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

}  // namespace
}  // namespace tintora::test
