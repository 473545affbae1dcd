// The load dialog's lists and the name it hands off.

#include "dialog_fixture.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include "dialogs/show_dialog.h"
#include "platform/clipboard.h"
#include "platform/combo_box.h"
#include "platform/directory_list.h"
#include "platform/file_list.h"
#include "platform/label.h"
#include "platform/text_box.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <vector>

namespace tintora::test {
namespace {

class LoadDialogTest : public DialogFixture {
protected:
    // Runs the load dialog through runShowing under the window name frmLoad. The act works on the
    // dialog while it is up, and the returned Showing tells afterwards whether it was left open
    // and which name it handed off.
    static Showing load(const std::function<void(QWidget&)>& act)
    {
        return runShowing(showLoadDialog, QStringLiteral("frmLoad"), act);
    }
};

// These lookups go by control name on each call, so the names here have to match those in the
// dialog.
FileList* files(QWidget& d) { return controlOf<FileList>(d, "filList"); }
DirectoryList* dirs(QWidget& d) { return controlOf<DirectoryList>(d, "dirList"); }
TextBox* nameBox(QWidget& d) { return controlOf<TextBox>(d, "txtFilName"); }
Label* pathLabel(QWidget& d) { return controlOf<Label>(d, "lblDirs"); }
ComboBox* patternBox(QWidget& d) { return controlOf<ComboBox>(d, "cboPattern"); }

void openDir(QWidget& dialog, const QString& name)
{
    // ASSERT_GE returns from this helper only. When the name is not listed the failure is recorded
    // and nothing is opened, but the calling lambda goes on with its next step.
    const int row = rowOf(dirs(dialog), name);
    ASSERT_GE(row, 0) << name.toStdString();
    doubleClickItem(dirs(dialog), row);
}

// Reads the names in list order, so a comparison with a QStringList checks both which files are
// listed and how they are sorted.
QStringList entries(FileList* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        names << list->entry(i);
    }
    return names;
}

TEST_F(LoadDialogTest, OkAtOnceHandsOffThePlaceholder)
{
    // No directory is opened first, so the path label is still empty, no file is selected and the
    // name box keeps its placeholder. That placeholder goes out like any other name, both as the
    // result and on the clipboard.
    const Showing showing = load([](QWidget& d) {
        EXPECT_EQ(pathLabel(d)->caption(), QString());
        EXPECT_EQ(files(d)->selectedIndex(), -1);
        EXPECT_EQ(patternBox(d)->text(), "*.*");
        clickOn(controlOf<QWidget>(d, "cmdLoad"));
    });
    EXPECT_FALSE(showing.leftOpen);
    EXPECT_EQ(showing.result, QString("(Select file below)"));
    EXPECT_EQ(clipboardGetText(), "(Select file below)");
}

TEST_F(LoadDialogTest, OpeningADirectoryWithFilesSelectsTheFirstAndShowsThePath)
{
    const Showing showing = load([this](QWidget& d) {
        openDir(d, "tiles");
        EXPECT_EQ(dirs(d)->path(), at("tiles"));
        EXPECT_EQ(files(d)->path(), at("tiles"));
        EXPECT_EQ(entries(files(d)), QStringList({"A_first.BMP", "b_second.bmp", "notes.txt"}));
        EXPECT_EQ(files(d)->selectedIndex(), 0);
        EXPECT_EQ(nameBox(d)->text(), "A_first.BMP");
        EXPECT_EQ(pathLabel(d)->caption(), at("tiles"));
        EXPECT_EQ(QDir::currentPath(), at("tiles"));
        clickOn(controlOf<QWidget>(d, "cmdLoad"));
    });
    EXPECT_EQ(showing.result, QString("A_first.BMP"));
    // The result is a bare file name, so the directory it belongs to has to stay current after the
    // dialog has closed.
    EXPECT_EQ(QDir::currentPath(), at("tiles"));
}

TEST_F(LoadDialogTest, OpeningADirectoryWithoutFilesKeepsTheName)
{
    // The directory list also holds the parent of the open directory. From "tiles" the test climbs
    // back by double-clicking the entry that bears the top directory's own name.
    const QString top = QFileInfo(at()).fileName();
    const Showing showing = load([&](QWidget& d) {
        openDir(d, "tiles");
        openDir(d, top);
        // The top directory holds no files itself, so from here on there is nothing to select and
        // the name box keeps what "tiles" put there.
        EXPECT_EQ(files(d)->count(), 0);
        openDir(d, "empty");
        EXPECT_EQ(files(d)->selectedIndex(), -1);
        EXPECT_EQ(nameBox(d)->text(), "A_first.BMP");
        EXPECT_EQ(pathLabel(d)->caption(), at("empty"));
        clickOn(controlOf<QWidget>(d, "cmdLoad"));
    });
    // The name of the earlier directory's file, meant in the new current one.
    EXPECT_EQ(showing.result, QString("A_first.BMP"));
    EXPECT_EQ(QDir::currentPath(), at("empty"));
}

TEST_F(LoadDialogTest, PickingAPatternFiltersWithoutCaseAndSelectsNothing)
{
    load([](QWidget& d) {
        openDir(d, "tiles");
        // Selects something other than the automatic first entry, so the later checks can tell a
        // kept name from a freshly copied first one.
        clickItem(files(d), 1);
        ASSERT_EQ(nameBox(d)->text(), "b_second.bmp");

        // Item 1 is "*.bmp" and item 0 is "*.*". Filtering drops notes.txt, keeps A_first.BMP
        // despite its capitals, and clears the selection without touching the name box.
        pickItem(patternBox(d), 1);
        EXPECT_EQ(patternBox(d)->text(), "*.bmp");
        EXPECT_EQ(entries(files(d)), QStringList({"A_first.BMP", "b_second.bmp"}));
        EXPECT_EQ(files(d)->selectedIndex(), -1);
        EXPECT_EQ(nameBox(d)->text(), "b_second.bmp");

        pickItem(patternBox(d), 0);
        EXPECT_EQ(entries(files(d)), QStringList({"A_first.BMP", "b_second.bmp", "notes.txt"}));
        EXPECT_EQ(nameBox(d)->text(), "b_second.bmp");
    });
}

TEST_F(LoadDialogTest, ATypedPatternChangesNothingUntilAnItemIsPicked)
{
    load([](QWidget& d) {
        openDir(d, "tiles");
        // Typing and Return change only the text of the box. The file list still filters by "*.*"
        // and shows all three files with the first one selected.
        retype(patternBox(d), "*.txt");
        pressKey(d, Qt::Key_Return);
        EXPECT_EQ(patternBox(d)->text(), "*.txt");
        EXPECT_EQ(files(d)->pattern(), "*.*");
        EXPECT_EQ(files(d)->count(), 3);
        EXPECT_EQ(files(d)->selectedIndex(), 0);

        // Picking an item replaces the typed text and applies the item's own pattern, which leaves
        // the two bitmaps.
        pickItem(patternBox(d), 1);
        EXPECT_EQ(patternBox(d)->text(), "*.bmp");
        EXPECT_EQ(files(d)->count(), 2);
    });
}

TEST_F(LoadDialogTest, ClicksAndArrowKeysCopyTheEntryButADoubleClickConfirmsNothing)
{
    const Showing showing = load([](QWidget& d) {
        openDir(d, "tiles");
        clickItem(files(d), 2);
        EXPECT_EQ(nameBox(d)->text(), "notes.txt");
        // Up moves the selection from entry 2 to entry 1, and the name follows as it does for a
        // click.
        pressKey(d, Qt::Key_Up);
        EXPECT_EQ(nameBox(d)->text(), "b_second.bmp");
        doubleClickItem(files(d), 0);
        EXPECT_EQ(nameBox(d)->text(), "A_first.BMP");
        EXPECT_TRUE(d.isVisible());
    });
    // The double click acted as a plain click, so nobody confirmed: there is no result, and the
    // clipboard still has the text from before the showing.
    EXPECT_TRUE(showing.leftOpen);
    EXPECT_EQ(showing.result, std::nullopt);
    EXPECT_EQ(clipboardGetText(), "before the dialog");
}

TEST_F(LoadDialogTest, ClickingTheSelectedEntryAgainCopiesItsNameAgain)
{
    load([](QWidget& d) {
        openDir(d, "tiles");
        ASSERT_EQ(files(d)->selectedIndex(), 0);
        // Overwrites the name while entry 0 stays selected. The click that follows does not change
        // the selected index, so the copy must not depend on a change of selection.
        retype(nameBox(d), "typed.bmp");
        clickItem(files(d), 0);
        EXPECT_EQ(files(d)->selectedIndex(), 0);
        EXPECT_EQ(nameBox(d)->text(), "A_first.BMP");
    });
}

TEST_F(LoadDialogTest, OpeningADirectoryFillsTheFilesMakesItCurrentAndSelectsBeforeShowingThePath)
{
    // The state around the dialog at the moment the name box changes, which shows what had already
    // happened by then.
    struct AtClick {
        QString files;
        QString current;
        QString label;
    };
    // Declared outside the showing because the records are read after the dialog has gone.
    std::vector<AtClick> seen;
    load([&](QWidget& d) {
        QObject::connect(nameBox(d), &QLineEdit::textChanged, [&] {
            seen.push_back({files(d)->path(), QDir::currentPath(), pathLabel(d)->caption()});
        });
        openDir(d, "tiles");
        EXPECT_EQ(pathLabel(d)->caption(), at("tiles"));
    });
    // Opening one directory changes the name exactly once. At that moment the file list and the
    // current directory already point to "tiles" while the label is still empty, so the path is
    // shown last.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].files, at("tiles"));
    EXPECT_EQ(seen[0].current, at("tiles"));
    EXPECT_EQ(seen[0].label, QString());
}

TEST_F(LoadDialogTest, EnterInTheDirectoryListOpensTheDirectory)
{
    const Showing showing = load([this](QWidget& d) {
        // The click only selects the directory; Return then opens it and must not close the dialog
        // as a press on a default button would.
        clickItem(dirs(d), rowOf(dirs(d), "texts"));
        pressKey(d, Qt::Key_Return);
        EXPECT_EQ(dirs(d)->path(), at("texts"));
        EXPECT_EQ(nameBox(d)->text(), "readme.txt");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(showing.leftOpen);
    EXPECT_EQ(QDir::currentPath(), at("texts"));
}

TEST_F(LoadDialogTest, ADirectoryThatCannotBeReadIsReportedAndTheDialogStaysWhereItWas)
{
    const Showing showing = load([this](QWidget& d) {
        // The row is looked up before the directory is deleted. The list still shows the stale
        // entry, so the double click hits a directory that no longer exists.
        const int row = rowOf(dirs(d), "texts");
        ASSERT_TRUE(QDir(at("texts")).removeRecursively());
        doubleClickItem(dirs(d), row);
        EXPECT_EQ(m_messages, QStringList{QStringLiteral("Directory: The directory \"%1\" cannot be opened: it does not exist.")
                                              .arg(at("texts"))});
        // After the failure the list, the current directory and the label all keep their earlier
        // state.
        EXPECT_EQ(dirs(d)->path(), at());
        EXPECT_EQ(QDir::currentPath(), at());
        EXPECT_EQ(pathLabel(d)->caption(), QString());

        // The dialog remains usable after the message: another directory opens and its first file
        // is handed off as usual.
        openDir(d, "tiles");
        EXPECT_EQ(nameBox(d)->text(), "A_first.BMP");
        clickOn(controlOf<QWidget>(d, "cmdLoad"));
    });
    EXPECT_EQ(showing.result, QString("A_first.BMP"));
}

}  // namespace
}  // namespace tintora::test
