// Saving the working tile through the save dialog, failed saves, and leaving.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/form_window.h"
#include "pictures/picture_file.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

namespace tintora::test {
namespace {

// Squares of 4 by 4 pixels: (0, 0) gives sum 0 and red, (4, 0) gives sum 1 and blue. A 32 by 32
// picture holds 64 squares, 32 of each color, so both colors are used by exactly 512 pixels.
ColorValue checker(int x, int y)
{
    return ((x / 4 + y / 4) % 2 == 0) ? makeColor(250, 10, 10) : makeColor(10, 10, 250);
}

// Hidden entries are listed too, so a leftover with a dot name would show, and sorting by name
// makes two listings comparable. Only names in the current folder are seen, not contents or what
// lies in subfolders.
QStringList filesHere()
{
    return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class SaveTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loadPicture(pictureOf(32, 32, checker));
    }

    // Opens the save dialog with the button and answers it with name.
    void saveThroughDialog(const QString& name)
    {
        // The answer has to be set up before the click, because the dialog opens and is answered
        // while the click is being handled; ran() is checked as soon as the click returns.
        const auto answered = confirmSaveDialog(name);
        clickOn(m_window->cmdSave());
        EXPECT_TRUE(answered.ran());
    }
};

TEST_F(SaveTest, SavesTheWorkingTileAsA32By32Picture)
{
    // New blue is left alone and keeps the old 250, so (10, 10, 250) converts to the (0, 255, 250)
    // expected below.
    m_window->row(0).txtNewRed()->setText(QStringLiteral("0"));
    m_window->row(0).txtNewGreen()->setText(QStringLiteral("255"));
    clickOn(m_window->cmdConvert());
    saveThroughDialog(QStringLiteral("out.bmp"));

    const PictureLoad saved = loadPictureFile(QStringLiteral("out.bmp"));
    ASSERT_TRUE(saved.ok()) << loadFaultText(saved.fault()).toStdString();
    EXPECT_EQ(saved->size(), QSize(32, 32));
    EXPECT_EQ(tileOf(*saved), tileOf(*m_window->picOutput()));
    // Row 0 holds the larger of the two equally used colors, the blue one at (4, 0).
    EXPECT_EQ(pixelOf(*saved, 4, 0), makeColor(0, 255, 250));
    EXPECT_EQ(pixelOf(*saved, 0, 0), makeColor(250, 10, 10));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(SaveTest, ReplacesAnExistingFileWithoutAQuestion)
{
    // The old bytes are no picture, so a successful load afterwards proves that they were
    // replaced.
    QFile old(QStringLiteral("out.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    saveThroughDialog(QStringLiteral("out.bmp"));
    const PictureLoad saved = loadPictureFile(QStringLiteral("out.bmp"));
    ASSERT_TRUE(saved.ok()) << loadFaultText(saved.fault()).toStdString();
    EXPECT_EQ(tileOf(*saved), tileOf(pictureOf(32, 32, checker)));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(SaveTest, CancelTextAndCancelWriteNothing)
{
    const QStringList before = filesHere();
    // Were this text taken as a file name, a new entry would turn up in the listing.
    saveThroughDialog(QStringLiteral("AbortSaving"));
    EXPECT_EQ(filesHere(), before);

    const auto answered = cancelDialog(QStringLiteral("frmSave"));
    clickOn(m_window->cmdSave());
    EXPECT_TRUE(answered.ran());
    EXPECT_EQ(filesHere(), before);

    // A close through the frame hands nothing off, so nothing is written either.
    const auto closed = answerNextDialog(QStringLiteral("frmSave"), [](QWidget& dialog) { dialog.close(); });
    clickOn(m_window->cmdSave());
    EXPECT_TRUE(closed.ran());
    EXPECT_EQ(filesHere(), before);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(SaveTest, NameDifferingFromTheCancelTextOnlyInCaseIsWritten)
{
    // The file is looked up under exactly the typed name, so this also shows that no ending is
    // added and that a name without one still gives a loadable picture.
    saveThroughDialog(QStringLiteral("abortsaving"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("abortsaving")));
    EXPECT_TRUE(loadPictureFile(QStringLiteral("abortsaving")).ok());
}

TEST_F(SaveTest, FailedSaveIsReportedAndChangesNothing)
{
    // A folder already holding the name makes a save to it fail for every user, root included.
    QDir().mkdir(QStringLiteral("folder.bmp"));
    QDir().mkdir(QStringLiteral("locked"));
    QFile kept(QStringLiteral("locked/kept.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept contents");
    kept.close();
    // Without write permission on the folder, entries in it can be neither created nor replaced,
    // but they can still be reached.
    QFile::setPermissions(QStringLiteral("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool permissionsBind = ::access("locked", W_OK) != 0;  // not so for root

    std::vector<QString> names = {QString(), QStringLiteral("folder.bmp"), QStringLiteral("no such dir/out.bmp")};
    if (permissionsBind) {
        names.push_back(QStringLiteral("locked/kept.bmp"));
        names.push_back(QStringLiteral("locked/new.bmp"));
    }
    // Taken after the folders are made, so that they count as part of the unchanged state.
    const QStringList filesBefore = filesHere();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Messages are cleared in each round, so the count of one below belongs to this name
        // alone.
        m_messages.clear();
        const WindowSnapshot before = snapshotOf(*m_window);
        saveThroughDialog(name);
        const WindowSnapshot after = snapshotOf(*m_window);
        EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages[0].startsWith(QLatin1String("Save New Tile: "))) << m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].contains(name)) << m_messages[0].toStdString();
        EXPECT_EQ(filesHere(), filesBefore);
    }
    // Write permission has to come back, or the folder's contents could not be deleted during
    // cleanup.
    QFile::setPermissions(QStringLiteral("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The listings in the loop do not look inside this folder, so its file is checked here:
    // neither overwritten nor joined by new.bmp.
    EXPECT_EQ(contentsOf(QStringLiteral("locked/kept.bmp")), QByteArray("kept contents"));
    EXPECT_EQ(QDir(QStringLiteral("locked")).entryList(QDir::Files), QStringList{QStringLiteral("kept.bmp")});
}

TEST_F(SaveTest, ExitClosesTheWindowAndEndsTheProgramWithoutAQuestion)
{
    bool ended = false;
    // The guard's callback writes to ended through a reference, so ended is declared first and
    // outlives it.
    const ProgramEndGuard endSink([&] { ended = true; });
    // Converting leaves a changed tile that was never saved, the case in which a question before
    // leaving could be expected.
    m_window->row(0).txtNewRed()->setText(QStringLiteral("1"));
    clickOn(m_window->cmdConvert());
    clickOn(m_window->cmdExit());
    EXPECT_TRUE(ended);
    // Unloaded: closed and destroyed once the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isNull() || !m_window->isVisible(); }));
    // The wait may end while the window is merely hidden, so pending deferred deletions are
    // delivered before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_messages.isEmpty());
}

}  // namespace
}  // namespace tintora::test
