/*
 * Works the directory, file and drive lists with mouse, keyboard and direct calls, over temporary
 * trees that are offered as fake drives. A test that needs input shows its list inside a host
 * dialog and sends events to the dialog's window, so focus and hit-testing take part. The lists
 * answer through signals, which the tests count or collect together with the state seen at that
 * moment. The directory and drive lists refuse a place that cannot be opened, keep what they had
 * and leave the message to their owner, while the file list just becomes empty. Guards in the
 * fixture hold the process-wide state these tests change.
 */
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/drives.h"
#include "platform/file_list.h"
#include "platform/message_box.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"
#include "support/sink_guards.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tintora {
namespace {

struct Message {
    QString title;
    QString text;
};

// Two fake drives, base/a and base/b, a directory tree on a, messages captured.
class ListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        for (const char* path : {"a/top/beta", "a/top/Alpha/inner", "a/top/gamma", "a/top/.hidden", "b/work"})
            ASSERT_TRUE(QDir(m_base.path()).mkpath(path));
        touch("a/top/file.txt");
        m_a = {dir("a"), {}};
        m_b = {dir("b"), QStringLiteral("DATA")};
        offer({m_a, m_b});
        // A directory list or file list made by a test starts in the current directory, so this
        // must come before the test makes one.
        ASSERT_TRUE(QDir::setCurrent(dir("a/top")));
        m_host.resize(300, 300);
    }

    QString dir(const QString& relative) const
    {
        return QDir::cleanPath(m_base.path() + '/' + relative);
    }

    // Opening for writing creates the file empty, and the destructor of QFile closes it.
    void touch(const QString& relative) const
    {
        QFile file(dir(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    static void offer(std::vector<Drive> drives)
    {
        setDriveProvider([drives] { return drives; });
    }

    // Shows the host with w in it, active, w focused.
    void show(QWidget& w)
    {
        // The list ends at 210 across and 270 down, inside the host's 300 by 300, so a click on
        // one of its visible rows also lands in the host.
        w.setGeometry(10, 10, 200, 260);
        w.show();
        m_host.show();
        m_host.activateWindow();
        // Key events reach the focused widget only in an active window, so the tests must not send
        // input before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
        w.setFocus();
    }

    // Null until the host has a native window, so show comes first.
    QWindow* window() { return m_host.windowHandle(); }

    // Gives the middle of a row in the host's coordinates, which is what events sent to its window
    // need. The row must exist, since visualItemRect works in the viewport's coordinates from a
    // real item.
    QPoint pointOf(QListWidget& list, int row)
    {
        const QRect rect = list.visualItemRect(list.item(row));
        return list.viewport()->mapTo(&m_host, rect.center());
    }

    static QStringList texts(const QListWidget& list)
    {
        QStringList result;
        for (int i = 0; i < list.count(); ++i)
            result << list.item(i)->text();
        return result;
    }

    QTemporaryDir m_base;
    Drive m_a;
    Drive m_b;
    std::vector<Message> m_messages;
    // After m_base and m_messages, so that these are put back before those go.
    test::CurrentDirGuard m_current;
    test::DriveProviderGuard m_drives;
    test::RememberedDirectoriesGuard m_remembered;
    // Messages land in m_messages instead of in a box, so a test can assert that a list showed
    // none by itself.
    test::MessageSinkGuard m_messageSink{
        [this](const QString& title, const QString& text) { m_messages.push_back({title, text}); }};
    // A dialog, so that an Enter that got through would press its default button.
    QDialog m_host;
};

using DirectoryListTest = ListsTest;
using FileListTest = ListsTest;
using DriveListTest = ListsTest;

TEST_F(DirectoryListTest, ShowsAncestorsFromTheDriveRootThenSubdirectoriesIgnoringCase)
{
    DirectoryList list(&m_host);
    EXPECT_EQ(list.path(), dir("a/top"));
    // The row numbers used in the tests below follow from this order: 0 is the drive root, 1 is
    // top, 2 Alpha, 3 beta and 4 gamma. The hidden directory and file.txt are left out.
    EXPECT_EQ(texts(list), (QStringList{m_a.root, "top", "Alpha", "beta", "gamma"}));
}

TEST_F(DirectoryListTest, ThePathOfTheRootIsASlashAndTheRootDrivesTextMeansItsDirectory)
{
    // With "/" as the one drive, the temporary tree lies on it, and the drive's directory is the
    // current one, a/top.
    offer({{"/", {}}});
    DirectoryList list(&m_host);
    show(list);
    ASSERT_GE(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "/");

    QTest::mouseDClick(window(), Qt::LeftButton, {}, pointOf(list, 0));
    EXPECT_EQ(list.path(), "/");
    EXPECT_EQ(list.item(0)->text(), "/");
    // The root has no ancestors to show, so its first subdirectory follows at once and "/" is not
    // listed twice.
    EXPECT_NE(list.item(1)->text(), "/");

    // "/" is how the drive list reports the root drive, so it moves to that drive's directory.
    list.setPath("/");
    // Browsing to "/" by double click did not alter the drive's own directory, so there is still
    // a/top to go back to.
    EXPECT_EQ(list.path(), dir("a/top"));
}

TEST_F(DirectoryListTest, DoubleClickOpensASubdirectoryOrAnAncestor)
{
    DirectoryList list(&m_host);
    show(list);
    QSignalSpy changed(&list, &DirectoryList::changed);

    QTest::mouseDClick(window(), Qt::LeftButton, {}, pointOf(list, 2));  // Alpha
    EXPECT_EQ(list.path(), dir("a/top/Alpha"));
    // Opening Alpha turns it into the last ancestor, with its subdirectory inner below it.
    EXPECT_EQ(texts(list), (QStringList{m_a.root, "top", "Alpha", "inner"}));
    EXPECT_EQ(changed.count(), 1);

    QTest::mouseDClick(window(), Qt::LeftButton, {}, pointOf(list, 0));  // the drive root
    EXPECT_EQ(list.path(), m_a.root);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DirectoryListTest, EnterOpensTheSelectedDirectoryAndGoesNoFurther)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Both widgets are destroyed at the end of each round and so leave the host before it
        // goes, which keeps it from deleting them as children.
        DirectoryList list(&m_host);
        QPushButton button("OK", &m_host);
        button.setDefault(true);
        QSignalSpy pressed(&button, &QPushButton::clicked);
        show(list);
        list.setCurrentRow(4);  // gamma

        QTest::keyClick(window(), key);
        EXPECT_EQ(list.path(), dir("a/top/gamma")) << key;
        // No click on the default button means the list accepted the key and did not pass it on to
        // the dialog.
        EXPECT_EQ(pressed.count(), 0) << key;
        list.setPath(dir("a/top"));
    }
}

TEST_F(DirectoryListTest, SetPathChangesBeforeReturning)
{
    DirectoryList list(&m_host);
    QStringList seen;
    // Records the path from within the signal, so it also shows that the list already has its new
    // path when it reports the change.
    QObject::connect(&list, &DirectoryList::changed, [&] { seen << list.path(); });

    list.setPath(dir("a/top/beta"));
    EXPECT_EQ(seen, QStringList{dir("a/top/beta")});
    EXPECT_EQ(texts(list), (QStringList{m_a.root, "top", "beta"}));

    // The trailing slash is cleaned away before comparing, so no second signal comes.
    list.setPath(dir("a/top/beta/"));
    EXPECT_EQ(seen.size(), 1) << "the same directory is no change";
}

TEST_F(DirectoryListTest, SetPathToADriveMovesToThatDrivesDirectory)
{
    // Two moves leave each drive with a directory other than its root: b/work for b, and
    // a/top/gamma for a, which is also where the list starts.
    ASSERT_TRUE(changeDirectory(dir("b/work")));
    ASSERT_TRUE(changeDirectory(dir("a/top/gamma")));
    DirectoryList list(&m_host);
    QSignalSpy changed(&list, &DirectoryList::changed);

    list.setPath(driveText(m_b));
    EXPECT_EQ(list.path(), dir("b/work"));
    EXPECT_EQ(texts(list), (QStringList{m_b.root, "work"}));
    list.setPath(driveText(m_a));
    EXPECT_EQ(list.path(), dir("a/top/gamma"));
    // One signal for each of the two moves, although each had to look up the drive's directory
    // first.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DirectoryListTest, ADirectoryThatCannotBeOpenedIsRefusedAndTheListStays)
{
    DirectoryList list(&m_host);
    show(list);
    QSignalSpy changed(&list, &DirectoryList::changed);
    std::vector<DirectoryFault> refusals;
    QObject::connect(&list, &DirectoryList::refused, [&](const DirectoryFault& fault) { refusals.push_back(fault); });
    const QStringList before = texts(list);
    ASSERT_TRUE(QDir(dir("a/top/beta")).removeRecursively());  // vanished after listing

    // The row is still there to be hit, because the list has not been read again since beta was
    // removed. The next line asks for a missing directory by path, so both ways in must refuse
    // alike.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, pointOf(list, 3));  // beta
    list.setPath(dir("a/nowhere"));

    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].kind, DirectoryFaultKind::Missing);
    EXPECT_EQ(refusals[0].path, dir("a/top/beta"));
    EXPECT_EQ(refusals[1].kind, DirectoryFaultKind::Missing);
    EXPECT_EQ(refusals[1].path, dir("a/nowhere"));
    EXPECT_TRUE(m_messages.empty()) << "the dialog that holds the list says it";
    EXPECT_EQ(list.path(), dir("a/top"));
    // The old texts still include beta, so a refusal neither reads the directory again nor drops
    // the row.
    EXPECT_EQ(texts(list), before);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DirectoryListTest, ADirectoryWithoutPermissionIsRefused)
{
    if (test::runningAsRoot())
        GTEST_SKIP() << "permissions do not bind root";
    // Mode 0 takes away reading and entering, while the directory still exists, so the fault has
    // to be Unreadable and not Missing.
    ASSERT_EQ(chmod(dir("a/top/beta").toLocal8Bit().constData(), 0), 0);
    DirectoryList list(&m_host);
    std::vector<DirectoryFault> refusals;
    QObject::connect(&list, &DirectoryList::refused, [&](const DirectoryFault& fault) { refusals.push_back(fault); });
    list.setPath(dir("a/top/beta"));
    // Given back before the assertions, which may end the test early, so that the temporary
    // directory can be removed in either case.
    chmod(dir("a/top/beta").toLocal8Bit().constData(), 0755);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].kind, DirectoryFaultKind::Unreadable);
    EXPECT_EQ(list.path(), dir("a/top"));
}

class FileListFilesTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // A directory whose name fits *.bmp, and below a named pipe that does too: matching the
        // name is not enough to be listed.
        ASSERT_TRUE(QDir(m_base.path()).mkpath("files/dir.bmp"));
        for (const char* name : {"files/b.bmp", "files/A.BMP", "files/c.txt", "files/README", "files/.hidden.bmp"})
            touch(name);
        ASSERT_EQ(mkfifo(dir("files/pipe.bmp").toLocal8Bit().constData(), 0644), 0);
        // The list was made before SetUp ran, in whatever directory was current then, so it is
        // sent to files once these exist.
        m_list.setPath(dir("files"));
    }

    static QStringList entries(const FileList& list)
    {
        QStringList result;
        for (int i = 0; i < list.count(); ++i)
            result << list.entry(i);
        return result;
    }

    // Declared in the derived class, so it is destroyed before the host that is its parent.
    FileList m_list{&m_host};
};

TEST_F(FileListFilesTest, ListsRegularVisibleFilesMatchingThePatternIgnoringCase)
{
    struct Case {
        const char* pattern;
        QStringList files;
    };
    // "*.*" and "readme.*" also match README, which has no dot. Patterns are split at semicolons
    // with the spaces around them removed, and ";" leaves no pattern and so no files. With several
    // patterns the result still follows the names and not the patterns: "*.TXT;*.Bmp" gives A.BMP,
    // b.bmp, c.txt.
    const Case cases[] = {
        {"*.*", {"A.BMP", "b.bmp", "c.txt", "README"}},
        {"*", {"A.BMP", "b.bmp", "c.txt", "README"}},
        {"*.bmp", {"A.BMP", "b.bmp"}},
        {"*.TXT;*.Bmp", {"A.BMP", "b.bmp", "c.txt"}},
        {"readme.*", {"README"}},
        {"?.txt", {"c.txt"}},
        {"*.gif", {}},
        {" *.txt ; readme.* ", {"c.txt", "README"}},
        {";", {}},
    };
    for (const Case& c : cases) {
        // Selects an entry, where the list has one, so that the -1 checked below shows that
        // filling the list again clears the selection.
        m_list.setSelectedIndex(0);
        m_list.setPattern(c.pattern);
        EXPECT_EQ(m_list.pattern(), c.pattern);
        EXPECT_EQ(entries(m_list), c.files) << c.pattern;
        EXPECT_EQ(m_list.selectedIndex(), -1) << c.pattern;
    }
}

TEST_F(FileListTest, StartsInTheCurrentDirectoryWithAllFiles)
{
    FileList list(&m_host);
    EXPECT_EQ(list.path(), dir("a/top"));
    EXPECT_EQ(list.pattern(), "*.*");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.entry(0), "file.txt");
    // An index past the end gives an empty string.
    EXPECT_EQ(list.entry(1), "");
    EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(FileListFilesTest, SettingThePathRefillsWithNothingSelectedAndNoClick)
{
    m_list.setSelectedIndex(2);
    // Made after the selection above, whose click must not be counted.
    QSignalSpy clicked(&m_list, &FileList::clicked);
    m_list.setPath(dir("a/top"));
    EXPECT_EQ(entries(m_list), QStringList{"file.txt"});
    EXPECT_EQ(m_list.selectedIndex(), -1);
    // Unlike the directory list, this one takes a directory that does not exist and simply shows
    // no files.
    m_list.setPath(dir("a/nowhere"));
    EXPECT_EQ(m_list.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(FileListFilesTest, SetSelectedIndexClicksBeforeReturning)
{
    QStringList seen;
    QObject::connect(&m_list, &FileList::clicked, [&] { seen << m_list.entry(m_list.selectedIndex()); });
    m_list.setSelectedIndex(1);
    EXPECT_EQ(seen, QStringList{"b.bmp"});
    // Row 1 is selected already, yet the signal comes again, so a caller can set the same index to
    // have its click handling repeated.
    m_list.setSelectedIndex(1);
    EXPECT_EQ(seen, (QStringList{"b.bmp", "b.bmp"})) << "setting the index always clicks";
    // Clearing is not a click: the selection goes, but the count stays at two.
    m_list.setSelectedIndex(-1);
    EXPECT_EQ(m_list.selectedIndex(), -1);
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(FileListFilesTest, MouseAndArrowKeysClick)
{
    show(m_list);
    QSignalSpy clicked(&m_list, &FileList::clicked);

    QTest::mouseClick(window(), Qt::LeftButton, {}, pointOf(m_list, 2));
    EXPECT_EQ(m_list.selectedIndex(), 2);
    EXPECT_EQ(clicked.count(), 1);

    // From row 2, Up leads to 1 and two Downs lead to 3. Each step adds one signal, so the mouse
    // click and three keys make four.
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_EQ(m_list.selectedIndex(), 1);
    EXPECT_EQ(clicked.count(), 2);
    QTest::keyClick(window(), Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_EQ(m_list.selectedIndex(), 3);
    EXPECT_EQ(clicked.count(), 4);
}

TEST_F(FileListFilesTest, WithNothingSelectedTheFirstArrowSelectsTheFirstEntry)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::OtherFocusReason}) {
            show(m_list);
            // Moves the focus away first, so that the next line is a real focus change with the
            // given reason in later rounds too.
            m_host.setFocus();
            m_list.setFocus(reason);  // Qt makes the first entry current as the list takes the focus
            m_list.setSelectedIndex(-1);
            QSignalSpy clicked(&m_list, &FileList::clicked);

            // A plain Qt list whose current row is 0 would go on to row 1 with Down. Here the
            // missing selection counts, so both arrows lead to the first entry.
            QTest::keyClick(window(), key);
            EXPECT_EQ(m_list.selectedIndex(), 0) << key << " " << reason;
            EXPECT_EQ(clicked.count(), 1) << key << " " << reason;
        }
    }
    // After a selection is cleared, the arrow starts over at the top too.
    m_list.setSelectedIndex(2);
    m_list.setSelectedIndex(-1);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_EQ(m_list.selectedIndex(), 0);
}

TEST_F(FileListFilesTest, ADoubleClickGivesNothingMoreThanItsClick)
{
    show(m_list);
    QSignalSpy clicked(&m_list, &FileList::clicked);
    // QTest sends an ordinary press and release before the double click, so the one signal counted
    // below belongs to those.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, pointOf(m_list, 0));
    EXPECT_EQ(m_list.selectedIndex(), 0);
    EXPECT_EQ(clicked.count(), 1);
    // The double click did not accept and close the dialog either.
    EXPECT_TRUE(m_host.isVisible());
}

// How far the list scrolls sideways: the width of all that it shows.
int reachOf(QListWidget& list)
{
    // The scroll bar's maximum is the content width less the viewport width. Content of 500 in a
    // viewport of 190 gives a maximum of 310, and the sum is 500 again. If all fits, the maximum
    // is 0 and the viewport width comes back.
    return list.horizontalScrollBar()->maximum() + list.viewport()->width();
}

TEST_F(ListsTest, ALongNameScrollsIntoViewWholeInEitherListAndAtAnyFont)
{
    const QString longName = QStringLiteral("the name far too long for the list, with Wide Letters WWWWWWWW and more");
    // The file and the directory are made before the lists, which read the current directory,
    // a/top, when they are constructed.
    touch("a/top/" + longName + ".bmp");
    ASSERT_TRUE(QDir(dir("a/top")).mkdir(longName));
    FileList files(&m_host);
    DirectoryList dirs(&m_host);
    // Qt's own measure of each entry, as a list that measures every row has it.
    QListWidget measured(&m_host);
    // The same entries in an ordinary QListWidget give the widths and heights to compare with.
    measured.addItems(texts(files));
    for (QListWidget* list : std::initializer_list<QListWidget*>{&files, &dirs, &measured})
        show(*list);
    const int level = 2 * 8;  // the subdirectories of "top" sit two levels in

    // 0 stands for the font the lists start with. The second round repeats the checks at 20
    // points, where a width kept from the first font would be too small.
    for (const int points : {0, 20}) {
        if (points > 0) {
            QFont larger = files.font();
            larger.setPointSize(points);
            for (QListWidget* list : std::initializer_list<QListWidget*>{&files, &dirs, &measured})
                list->setFont(larger);
            // Lets the pending layout run, so that the scroll bars have their new ranges before
            // they are read.
            QCoreApplication::processEvents();
        }
        const QFontMetrics metrics(files.font());
        // A list may reserve more width than needed but not less, or the end of the name could not
        // be scrolled into view.
        EXPECT_GE(reachOf(files), reachOf(measured)) << points;
        EXPECT_GE(reachOf(files), metrics.horizontalAdvance(longName + ".bmp")) << points;
        // In the directory list the 16 pixels of indent and the icon come before the text, so they
        // count towards the width as well.
        EXPECT_GE(reachOf(dirs), level + dirs.iconSize().width() + metrics.horizontalAdvance(longName)) << points;
        // Every row as high as a row that Qt measured.
        EXPECT_EQ(files.visualItemRect(files.item(0)).height(), measured.visualItemRect(measured.item(0)).height())
            << points;
    }
}

TEST_F(DriveListTest, StartsAtTheCurrentDriveWithoutChange)
{
    // Puts the current drive in the second row, so that a list that merely starts at its first row
    // would fail.
    ASSERT_TRUE(changeDirectory(dir("b/work")));
    DriveList list(&m_host);
    QSignalSpy changed(&list, &DriveList::changed);
    show(list);
    EXPECT_FALSE(list.isEditable());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(0), m_a.root);
    EXPECT_EQ(list.itemText(1), m_b.root + " [DATA]");
    EXPECT_EQ(list.drive(), driveText(m_b));
    // Placing, showing and focusing the list must not look like a pick by the user.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DriveListTest, AUserPickChanges)
{
    DriveList list(&m_host);
    QStringList seen;
    QObject::connect(&list, &DriveList::changed, [&] { seen << list.drive(); });
    show(list);

    // With the drop-down closed, an arrow key picks the neighbouring drive at once.
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_EQ(seen, QStringList{driveText(m_b)});
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_EQ(seen, (QStringList{driveText(m_b), driveText(m_a)}));

    // With the mouse, through the drop-down.
    list.showPopup();
    QAbstractItemView* popup = list.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    // Row 1 is b again. The drop-down is a window of its own, so the point is mapped from its
    // viewport to that window, and the click goes there and not to the host.
    const QPoint item = popup->visualRect(popup->model()->index(1, 0)).center();
    QTest::mouseClick(popup->window()->windowHandle(), Qt::LeftButton, {},
                      popup->viewport()->mapTo(popup->window(), item));
    EXPECT_EQ(seen, (QStringList{driveText(m_b), driveText(m_a), driveText(m_b)}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DriveListTest, APickOfADriveThatCannotBeOpenedIsRefusedAndReverts)
{
    // The missing drive sorts after a and b, so the End key below picks it.
    offer({m_a, m_b, {dir("missing"), {}}});
    DriveList list(&m_host);
    QSignalSpy changed(&list, &DriveList::changed);
    QStringList refusedDrives;
    std::vector<DirectoryFault> refusals;
    QObject::connect(&list, &DriveList::refused, [&](const QString& drive, const DirectoryFault& fault) {
        refusedDrives << drive;
        refusals.push_back(fault);
        // Checked inside the handler, because an owner that shows a message from here would
        // otherwise have the refused drive on display behind it.
        EXPECT_EQ(list.drive(), driveText(m_a)) << "the pick is undone before the refusal is reported";
    });
    show(list);

    QTest::keyClick(window(), Qt::Key_End);
    // The signal names the drive that was picked, since drive() has already gone back to the old
    // one.
    EXPECT_EQ(refusedDrives, QStringList{dir("missing")});
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].kind, DirectoryFaultKind::Missing);
    EXPECT_TRUE(m_messages.empty()) << "the dialog that holds the list says it";
    EXPECT_EQ(list.drive(), driveText(m_a));
    // Neither the failed pick nor its undoing counts as a change.
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
}  // namespace tintora
