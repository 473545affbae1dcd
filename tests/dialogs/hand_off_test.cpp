// What both dialogs hand off, and what outlives a showing.

#include "dialog_fixture.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include "dialogs/show_dialog.h"
#include "platform/clipboard.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/drives.h"
#include "platform/file_list.h"
#include "platform/form_window.h"
#include "platform/label.h"
#include "platform/text_box.h"

#include <QDir>
#include <QFileInfo>

namespace tintora::test {
namespace {

enum class Kind { Load, Save };

// What differs between the two dialogs, so that one test body can loop over both. runShowing finds
// the dialog by name, confirmButton is the object name of the button to click, and cancelText is
// what its Cancel button leaves on the clipboard.
struct DialogKind {
    Kind kind;
    const char* name;
    const char* confirmButton;
    const char* cancelText;
};

const DialogKind Load{Kind::Load, "frmLoad", "cmdLoad", "AbortLoading"};
const DialogKind Save{Kind::Save, "frmSave", "cmdSave", "AbortSaving"};

// Shows the dialog of the given kind modally and runs act on it. If act leaves it open, runShowing
// closes it through its frame and reports that in leftOpen.
Showing run(const DialogKind& kind, const std::function<void(QWidget&)>& act)
{
    return runShowing(kind.kind == Kind::Load ? showLoadDialog : showSaveDialog, kind.name, act);
}

class HandOffTest : public DialogFixture {};

// One text typed and confirmed. A result of nullopt means that the caller must see a cancel, while
// an empty string is an ordinary result.
struct TypedCase {
    DialogKind dialog;
    QString typed;
    std::optional<QString> result;
};

// The confirm button is clicked in every case, so only the typed text decides the outcome.
// "AbortSaving" comes back as typed from the Load dialog but as nullopt from the Save dialog; a
// change of case or a trailing space is enough to make it a name again.
TEST_F(HandOffTest, OnlyTheDialogsOwnExactCancelTextIsACancel)
{
    const TypedCase cases[] = {
        {Load, "AbortLoading", std::nullopt},
        {Load, "AbortSaving", "AbortSaving"},
        {Load, "abortloading", "abortloading"},
        {Load, "", ""},
        {Save, "AbortSaving", std::nullopt},
        {Save, "abortsaving", "abortsaving"},
        {Save, "AbortSaving ", "AbortSaving "},
        {Save, "AbortLoading", "AbortLoading"},
        {Save, "../elsewhere/tile", "../elsewhere/tile"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog.name) + " typed \"" + c.typed.toStdString() + "\"");
        const Showing showing = run(c.dialog, [&](QWidget& d) {
            retype(controlOf<TextBox>(d, "txtFilName"), c.typed);
            // Makes sure the typing arrived before confirming. A failure leaves only the lambda,
            // so the dialog stays open and the leftOpen check below fails as well.
            ASSERT_EQ(controlOf<TextBox>(d, "txtFilName")->text(), c.typed);
            clickOn(controlOf<QWidget>(d, c.dialog.confirmButton));
        });
        EXPECT_FALSE(showing.leftOpen);
        EXPECT_EQ(showing.result, c.result);
        // Other programs may paste whatever was handed off.
        EXPECT_EQ(clipboardGetText(), c.typed);
    }
}

// A name is typed first to show that Cancel discards it: the clipboard gets the dialog's cancel
// text and the caller gets nullopt.
TEST_F(HandOffTest, CancelHandsOffTheCancelTextAndNoName)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        const Showing showing = run(kind, [](QWidget& d) {
            retype(controlOf<TextBox>(d, "txtFilName"), "typed.bmp");
            clickOn(controlOf<QWidget>(d, "cmdCancel"));
        });
        EXPECT_FALSE(showing.leftOpen);
        EXPECT_EQ(showing.result, std::nullopt);
        EXPECT_EQ(clipboardGetText(), kind.cancelText);
    }
}

// The caller sees the same nullopt as after the Cancel button, but here nothing is written to the
// clipboard.
TEST_F(HandOffTest, AFrameCloseIsACancelAndLeavesTheClipboard)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        // Set anew for each kind, with a text that neither dialog writes, so that any write during
        // the close would show.
        clipboardSetText("copied elsewhere");
        const Showing showing = run(kind, [](QWidget& d) {
            retype(controlOf<TextBox>(d, "txtFilName"), "typed.bmp");
            closeThroughFrame(d);
            // The dialog is already hidden when act returns, which is why leftOpen is false below.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_FALSE(showing.leftOpen);
        EXPECT_EQ(showing.result, std::nullopt);
        EXPECT_EQ(clipboardGetText(), "copied elsewhere");
    }
}

// The result must be settled without reading the clipboard back after the close: the clipboard
// ends with the other program's text, yet the caller still gets "mine.bmp".
TEST_F(HandOffTest, AClipboardChangedAfterTheDialogClosedChangesNothing)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        const Showing showing = run(kind, [&](QWidget& d) {
            // Another program takes the clipboard between the close and the caller's return.
            QObject::connect(static_cast<FormWindow*>(&d), &FormWindow::unloaded, [] {
                clipboardSetText("another program's text");
            });
            retype(controlOf<TextBox>(d, "txtFilName"), "mine.bmp");
            clickOn(controlOf<QWidget>(d, kind.confirmButton));
        });
        EXPECT_EQ(clipboardGetText(), "another program's text");
        EXPECT_EQ(showing.result, QString("mine.bmp"));
    }
}

// One key press, sent to the control that has the focus at that moment.
struct KeyCase {
    DialogKind dialog;
    const char* focusOn;  // clicked first; null keeps the opening focus
    Qt::Key key;
};

// The dialog must survive each key, so runShowing has to close it through the frame. That explains
// leftOpen being true together with a nullopt result. The clipboard keeps the text set by the
// fixture through all cases, since neither the keys nor the frame close write to it.
TEST_F(HandOffTest, EnterAndEscapePressNoButtonAndCloseNoDialog)
{
    const KeyCase cases[] = {
        {Load, nullptr, Qt::Key_Return}, {Load, nullptr, Qt::Key_Escape},
        {Load, nullptr, Qt::Key_Enter},  {Save, nullptr, Qt::Key_Return},
        {Save, nullptr, Qt::Key_Escape}, {Save, "txtFilName", Qt::Key_Return},
        {Save, "txtFilName", Qt::Key_Escape},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog.name) + " key " + std::to_string(c.key) + " in "
                     + (c.focusOn ? c.focusOn : "the opening focus"));
        const Showing showing = run(c.dialog, [&](QWidget& d) {
            if (c.focusOn) {
                clickOn(controlOf<QWidget>(d, c.focusOn));
            }
            pressKey(d, c.key);
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_TRUE(showing.leftOpen);
        EXPECT_EQ(showing.result, std::nullopt);
        EXPECT_EQ(clipboardGetText(), "before the dialog");
    }
}

// Three showings in a row, Load, Save and Load, each starting where the one before it ended. The
// directory is carried over by the process's current directory, and it stays changed even though
// the first two showings are cancelled.
TEST_F(HandOffTest, TheLastOpenedDirectoryIsWhereTheNextDialogOfEitherKindOpens)
{
    run(Load, [](QWidget& d) {
        auto* dirs = controlOf<DirectoryList>(d, "dirList");
        doubleClickItem(dirs, rowOf(dirs, "tiles"));
        clickOn(controlOf<QWidget>(d, "cmdCancel"));
    });
    EXPECT_EQ(QDir::currentPath(), at("tiles"));

    // The list names the tree's top directory by its last path component, so the walk from tiles
    // to texts first opens that row and then the row of texts.
    const QString top = QFileInfo(at()).fileName();
    run(Save, [&](QWidget& d) {
        auto* dirs = controlOf<DirectoryList>(d, "dirList");
        EXPECT_EQ(dirs->path(), at("tiles"));
        doubleClickItem(dirs, rowOf(dirs, top));
        doubleClickItem(dirs, rowOf(dirs, "texts"));
        clickOn(controlOf<QWidget>(d, "cmdCancel"));
    });
    EXPECT_EQ(QDir::currentPath(), at("texts"));

    // This act leaves the dialog open for runShowing to close. The new showing starts with no file
    // selected (-1) and the prompt in the text box, although the directory holds a file.
    run(Load, [this](QWidget& d) {
        EXPECT_EQ(controlOf<DirectoryList>(d, "dirList")->path(), at("texts"));
        EXPECT_EQ(controlOf<FileList>(d, "filList")->path(), at("texts"));
        EXPECT_EQ(controlOf<FileList>(d, "filList")->entry(0), "readme.txt");
        EXPECT_EQ(controlOf<FileList>(d, "filList")->selectedIndex(), -1);
        EXPECT_EQ(controlOf<TextBox>(d, "txtFilName")->text(), "(Select file below)");
    });
}

// Adds drives to the tree, made of plain directories. driveA and driveB exist, while "gone" is
// offered as a drive but never created, so picking it must fail.
class DriveTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because at(), makeDir() and makeFile() all build on
        // the root path it fills in.
        DialogFixture::SetUp();
        makeDir("driveA/start");
        makeDir("driveB/deep");
        makeFile("driveB/deep/zeta.bmp");
        makeFile("driveB/deep/alpha.bmp");
        setDriveProvider([this] {
            return std::vector<Drive>{{at("driveA"), "ALPHA"}, {at("driveB"), "BETA"}, {at("gone"), "GONE"}};
        });
        // driveB remembers its deep directory; driveA is current.
        ASSERT_TRUE(changeDirectory(at("driveB/deep")));
        ASSERT_TRUE(changeDirectory(at("driveA/start")));
    }

    // Finds the item that starts with the drive's root path, or returns -1. The space after the
    // root keeps one root from matching another that merely begins with it: "driveA " does not
    // match an item that starts with "driveA/start".
    static int rowOfDrive(DriveList* list, const QString& root)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i).startsWith(root + " ")) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(DriveTest, PickingAnotherDriveMovesToItsRememberedDirectory)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        // The first round ends in driveB/deep, so the second needs driveA made current again for
        // the pick to be a change of drive.
        ASSERT_TRUE(changeDirectory(at("driveA/start")));
        const Showing showing = run(kind, [&](QWidget& d) {
            auto* drives = controlOf<DriveList>(d, "drvList");
            EXPECT_EQ(drives->drive(), driveText({at("driveA"), "ALPHA"}));
            pickItem(drives, rowOfDrive(drives, at("driveB")));
            EXPECT_EQ(drives->drive(), driveText({at("driveB"), "BETA"}));
            EXPECT_EQ(controlOf<DirectoryList>(d, "dirList")->path(), at("driveB/deep"));
            EXPECT_EQ(QDir::currentPath(), at("driveB/deep"));
            EXPECT_EQ(controlOf<Label>(d, "lblDirs")->caption(), at("driveB/deep"));
            if (kind.kind == Kind::Load) {
                // Only the Load dialog has a file list. It selects the first file by name, so
                // alpha.bmp is taken although zeta.bmp was created first; the Save dialog keeps
                // its default name.
                EXPECT_EQ(controlOf<FileList>(d, "filList")->selectedIndex(), 0);
                EXPECT_EQ(controlOf<TextBox>(d, "txtFilName")->text(), "alpha.bmp");
            }
            clickOn(controlOf<QWidget>(d, kind.confirmButton));
        });
        EXPECT_EQ(showing.result, kind.kind == Kind::Load ? "alpha.bmp" : "NewColoredTile_01.bmp");
        EXPECT_EQ(QDir::currentPath(), at("driveB/deep"));
    }
}

// Opening start enters the second drive, but the drive box goes on showing driveA. Picking driveA
// is then a pick of the item already shown, which must still move the directory list, the label
// and the current directory back to driveA.
TEST_F(DriveTest, PickingTheShownDriveAfterOpeningAMountPointLeadsBackToIt)
{
    // driveA/start is a drive of its own, mounted inside driveA.
    setDriveProvider([this] { return std::vector<Drive>{{at("driveA"), "ALPHA"}, {at("driveA/start"), "START"}}; });
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        // Both rounds start at driveA itself, where start is a row of the list; the set-up leaves
        // driveA/start current.
        ASSERT_TRUE(changeDirectory(at("driveA")));
        run(kind, [&](QWidget& d) {
            auto* drives = controlOf<DriveList>(d, "drvList");
            auto* dirs = controlOf<DirectoryList>(d, "dirList");
            doubleClickItem(dirs, rowOf(dirs, "start"));
            ASSERT_EQ(QDir::currentPath(), at("driveA/start"));
            ASSERT_EQ(drives->drive(), driveText({at("driveA"), "ALPHA"}));
            pickItem(drives, rowOfDrive(drives, at("driveA")));
            EXPECT_EQ(dirs->path(), at("driveA"));
            EXPECT_EQ(QDir::currentPath(), at("driveA"));
            EXPECT_EQ(controlOf<Label>(d, "lblDirs")->caption(), at("driveA"));
            clickOn(controlOf<QWidget>(d, "cmdCancel"));
        });
        EXPECT_TRUE(m_messages.empty());
    }
}

// A failed pick must undo itself: after the message, the drive box, the directory list and the
// current directory are all back at driveA/start.
TEST_F(DriveTest, ADriveThatCannotBeMadeCurrentIsReportedAndTheDialogStays)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        // The capture appends to one list for the whole test, so the first round's message has to
        // go before the second is compared.
        m_messages.clear();
        ASSERT_TRUE(changeDirectory(at("driveA/start")));
        const Showing showing = run(kind, [&](QWidget& d) {
            auto* drives = controlOf<DriveList>(d, "drvList");
            pickItem(drives, rowOfDrive(drives, at("gone")));
            // The single arg() call fills both places marked %1 with the same path.
            EXPECT_EQ(m_messages, QStringList{QStringLiteral("Drive: The drive \"%1 [GONE]\" cannot be opened: "
                                                             "the directory \"%1\" does not exist.")
                                                  .arg(at("gone"))});
            EXPECT_EQ(drives->drive(), driveText({at("driveA"), "ALPHA"}));
            EXPECT_EQ(controlOf<DirectoryList>(d, "dirList")->path(), at("driveA/start"));
            EXPECT_EQ(QDir::currentPath(), at("driveA/start"));
            // Still usable: another drive works.
            pickItem(drives, rowOfDrive(drives, at("driveB")));
            EXPECT_EQ(QDir::currentPath(), at("driveB/deep"));
            clickOn(controlOf<QWidget>(d, "cmdCancel"));
        });
        EXPECT_FALSE(showing.leftOpen);
    }
}

TEST_F(DriveTest, ADirectoryThatVanishedIsReportedInEitherDialog)
{
    for (const DialogKind& kind : {Load, Save}) {
        SCOPED_TRACE(kind.name);
        m_messages.clear();
        // Made again in each round, because the round before removed it.
        makeDir("driveA/start/brief");
        ASSERT_TRUE(changeDirectory(at("driveA/start")));
        run(kind, [&](QWidget& d) {
            auto* dirs = controlOf<DirectoryList>(d, "dirList");
            // The row is looked up while the directory still exists. Removing it afterwards leaves
            // a stale row, and the double click on that row is what triggers the message.
            const int row = rowOf(dirs, "brief");
            ASSERT_TRUE(QDir(at("driveA/start/brief")).removeRecursively());
            doubleClickItem(dirs, row);
            EXPECT_EQ(m_messages, QStringList{QStringLiteral("Directory: The directory \"%1\" cannot be opened: it does not exist.")
                                                  .arg(at("driveA/start/brief"))});
            EXPECT_EQ(dirs->path(), at("driveA/start"));
            clickOn(controlOf<QWidget>(d, "cmdCancel"));
        });
    }
}

}  // namespace
}  // namespace tintora::test
