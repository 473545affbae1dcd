// The save dialog's directory list and the name it hands off.

#include "dialog_fixture.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include "dialogs/show_dialog.h"
#include "platform/clipboard.h"
#include "platform/directory_list.h"
#include "platform/label.h"
#include "platform/text_box.h"

#include <QDir>

namespace tintora::test {
namespace {

class SaveDialogTest : public DialogFixture {
protected:
    // Does for frmSave what the load tests do for their dialog: runs the act during the showing
    // and returns the outcome.
    static Showing save(const std::function<void(QWidget&)>& act)
    {
        return runShowing(showSaveDialog, QStringLiteral("frmSave"), act);
    }
};

DirectoryList* dirs(QWidget& d) { return controlOf<DirectoryList>(d, "dirList"); }

TEST_F(SaveDialogTest, SaveAtOnceHandsOffTheDefaultName)
{
    // The second showing starts after the first has handed off its name, and must offer the same
    // default again.
    for (int showingNo = 0; showingNo < 2; ++showingNo) {
        const Showing showing = save([this](QWidget& d) {
            EXPECT_EQ(controlOf<TextBox>(d, "txtFilName")->text(), "NewColoredTile_01.bmp");
            // The label holds this prompt until a directory is opened; only then does it show a
            // path.
            EXPECT_EQ(controlOf<Label>(d, "lblDirs")->caption(), "Browse here:");
            EXPECT_EQ(dirs(d)->path(), at());
            clickOn(controlOf<QWidget>(d, "cmdSave"));
        });
        // The name never advances on its own.
        EXPECT_EQ(showing.result, QString("NewColoredTile_01.bmp")) << "showing " << showingNo;
        EXPECT_EQ(clipboardGetText(), "NewColoredTile_01.bmp");
        EXPECT_EQ(QDir::currentPath(), at());
    }
}

TEST_F(SaveDialogTest, OpeningADirectoryMakesItCurrentAndShowsItsPath)
{
    const Showing showing = save([this](QWidget& d) {
        doubleClickItem(dirs(d), rowOf(dirs(d), "empty"));
        EXPECT_EQ(dirs(d)->path(), at("empty"));
        EXPECT_EQ(QDir::currentPath(), at("empty"));
        EXPECT_EQ(controlOf<Label>(d, "lblDirs")->caption(), at("empty"));
        // The typed name replaces the default and is handed off bare, so the place to save is
        // carried by the current directory alone.
        retype(controlOf<TextBox>(d, "txtFilName"), "out.bmp");
        clickOn(controlOf<QWidget>(d, "cmdSave"));
    });
    EXPECT_EQ(showing.result, QString("out.bmp"));
    EXPECT_EQ(QDir::currentPath(), at("empty"));
}

TEST_F(SaveDialogTest, APathWiderThanTheWindowIsCutAtItsEdge)
{
    const QString deep = "a_rather_long_directory_name/and_another_long_directory_name/and_a_third_one";
    makeDir(deep);
    // section('/', 0, -2) drops the last component, so the dialog starts in
    // "and_another_long_directory_name" and its list has a row for "and_a_third_one".
    ASSERT_TRUE(QDir::setCurrent(at(deep).section('/', 0, -2)));
    save([&](QWidget& d) {
        doubleClickItem(dirs(d), rowOf(dirs(d), "and_a_third_one"));
        auto* label = controlOf<Label>(d, "lblDirs");
        EXPECT_EQ(label->caption(), at(deep));
        EXPECT_EQ(label->pos(), QPoint(8, 59));
        // The label takes the full size of its unwrapped text and stays at its place. Its right
        // edge therefore lies beyond the window's width, and the window cuts off the rest rather
        // than the caption being shortened.
        EXPECT_EQ(label->size(), label->sizeHint());
        EXPECT_GT(label->geometry().right(), d.width());
        EXPECT_FALSE(label->wordWrap());
    });
}

}  // namespace
}  // namespace tintora::test
