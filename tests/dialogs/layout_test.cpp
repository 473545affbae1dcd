// Both dialogs' windows and controls as laid out, and their tab order.

#include "dialog_fixture.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include "dialogs/dialog_hand_off.h"
#include "dialogs/frm_load.h"
#include "dialogs/frm_save.h"
#include "platform/label.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace tintora::test {
namespace {

// The expected look of one control. A null caption, or an empty text or back, means that the
// property is not checked, whereas a caption of "" must really be empty. The drive box has a null
// caption because its text depends on the drives of the machine.
struct Expected {
    const char* name;
    QRect geometry;  // a label's size is its caption's, so only near this one
    const char* caption;
    int pixelSize;   // 11, 13 or 16 px
    bool bold;
    std::optional<QColor> text = {};
    std::optional<QColor> back = {};
};

const QColor Black(0, 0, 0);
const QColor Grey(128, 128, 128);
const QColor LightGrey(192, 192, 192);

const std::vector<Expected> LoadControls{
    {"txtFilName", {8, 56, 167, 19}, "(Select file below)", 11, false},
    {"filList", {8, 80, 167, 292}, "", 11, false},
    {"dirList", {187, 80, 167, 291}, "", 11, false},
    {"drvList", {187, 407, 167, 21}, nullptr, 11, false},
    {"cmdLoad", {367, 80, 80, 27}, "OK", 13, true},
    {"cmdCancel", {367, 147, 80, 27}, "Cancel", 13, true},
    {"cboPattern", {8, 408, 167, 21}, "*.*", 11, false},
    {"lblHeader1", {8, 8, 146, 20}, "Select the tile file.", 16, true, Black},
    {"lblFilName", {8, 40, 61, 13}, "File Name:", 11, true},
    {"lblDirsLabel", {187, 40, 66, 13}, "Directories:", 11, true},
    {"lblType", {8, 391, 102, 13}, "List Files of Type:", 11, true},
    {"Label5", {187, 391, 41, 13}, "Drives:", 11, true},
    {"lblAuthor", {380, 410, 56, 13}, "Brellwick", 11, false, Grey, LightGrey},
    {"lblDirs", {187, 59, 19, 13}, "", 11, true},
    {"Label1", {373, 111, 67, 13}, ".BMP file only.", 11, false, QColor(255, 0, 0)},
};

const std::vector<Expected> SaveControls{
    {"cmdCancel", {344, 345, 80, 27}, "Cancel", 13, true},
    {"cmdSave", {227, 345, 80, 27}, "Save", 13, true},
    {"drvList", {8, 407, 167, 21}, nullptr, 11, false},
    {"lblAuthor", {413, 417, 56, 13}, "Brellwick", 11, false, Grey, LightGrey},
    {"Label5", {8, 391, 41, 13}, "Drives:", 11, true, Black},
    {"lblDirsLabel", {8, 40, 178, 13}, "The Selected Output Directory:", 11, true, Black},
    {"dirList", {8, 80, 167, 291}, "", 11, false},
    {"lblDirs", {8, 59, 75, 13}, "Browse here:", 11, true, Black},
    {"Label1", {8, 8, 225, 20}, "Select the Output Directory.", 16, true, Black},
    {"txtFilName", {187, 300, 280, 19}, "NewColoredTile_01.bmp", 11, false},
    {"lblFileName", {187, 280, 185, 13}, "Output File Name (without path):", 11, true, Black},
    {"Label2", {187, 225, 273, 20}, "The file to be saved is the new tile", 16, true},
    {"Label3", {187, 245, 274, 20}, "(32x32 pixels) with the new colors.", 16, true},
};

// Reads the visible text of a control by trying the types that have one; qobject_cast gives null
// for any other type.
QString captionOf(QWidget* control)
{
    if (auto* label = qobject_cast<Label*>(control)) {
        return label->caption();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        return box->text();
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        return box->currentText();
    }
    // Controls without a caption, such as the file and directory lists, give a null string, which
    // compares equal to the "" in the tables.
    return {};
}

// Checks each row against the control of that name. A missing control ends the whole check, since
// ASSERT_NE returns from this function, while other mismatches are recorded and the loop goes on.
void expectControls(QWidget& window, const std::vector<Expected>& table)
{
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        QWidget* control = controlOf<QWidget>(window, e.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        // A label sizes itself to its caption, so only its position is exact; its size must equal
        // its own size hint.
        if (auto* label = qobject_cast<Label*>(control)) {
            EXPECT_EQ(control->pos(), e.geometry.topLeft());
            EXPECT_TRUE(label->fit());
            EXPECT_EQ(control->size(), control->sizeHint());
            // Our face is not the one the sizes were measured in, but comes close.
            if (!label->caption().isEmpty()) {
                // The width may differ by a quarter, rounded down: for a width of 146 the
                // tolerance is 36, so 110 to 182 passes. An empty caption is left out, as its
                // expected width belongs to some text.
                EXPECT_NEAR(control->width(), e.geometry.width(), e.geometry.width() / 4);
                EXPECT_NEAR(control->height(), e.geometry.height(), 3);
            }
        } else {
            EXPECT_EQ(control->geometry(), e.geometry);
        }
        if (e.caption) {
            EXPECT_EQ(captionOf(control), e.caption);
        }
        EXPECT_EQ(control->font().pixelSize(), e.pixelSize);
        EXPECT_EQ(control->font().bold(), e.bold);
        if (e.text) {
            EXPECT_EQ(control->palette().color(QPalette::WindowText), *e.text);
        }
        if (e.back) {
            // Qt paints a plain child widget's palette background only when this is on, so the
            // color alone would prove little.
            EXPECT_TRUE(control->autoFillBackground());
            EXPECT_EQ(control->palette().color(QPalette::Window), *e.back);
        }
    }
}

// Shows the dialog without a modal loop, so the test can inspect it directly and has to close it
// itself. The cancel text goes into the hand-off object that the dialog is constructed with.
template <class Dialog>
Dialog* showDialogWindow(const QString& cancelText)
{
    auto* dialog = new Dialog(std::make_shared<DialogHandOff>(cancelText));
    dialog->show();
    dialog->activateWindow();
    // The window handle exists only once the dialog has been shown. The wait matters for tabChain,
    // which relies on the window's keyboard focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog->windowHandle()));
    return dialog;
}

// The controls the Tab key visits, from the opening focus on.
QStringList tabChain(QWidget& window, int presses)
{
    // The opening focus counts as the first name, so the list has one name more than there are
    // presses.
    QStringList names{focusedName(window)};
    for (int i = 0; i < presses; ++i) {
        pressKey(window, Qt::Key_Tab);
        names << focusedName(window);
    }
    return names;
}

class LayoutTest : public DialogFixture {};

// Checks the frame before the controls, and the tab order last because it moves the focus.
TEST_F(LayoutTest, LoadWindowAndControls)
{
    auto* dialog = showDialogWindow<frmLoad>(loadCancelText());
    EXPECT_EQ(dialog->objectName(), "frmLoad");
    EXPECT_EQ(dialog->windowTitle(), "Load the Tile (32x32 pixels)");
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->geometry(), QRect(170, 95, 461, 440));
    // A fixed single border: the close box only, and no resizing.
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes are what pins the window to 461 by 440.
    EXPECT_EQ(dialog->minimumSize(), QSize(461, 440));
    EXPECT_EQ(dialog->maximumSize(), QSize(461, 440));
    expectControls(*dialog, LoadControls);
    // Seven presses visit the seven controls that take the focus and come back to the first, which
    // shows that the chain is closed and that nothing else is in it.
    EXPECT_EQ(tabChain(*dialog, 7), QStringList({"txtFilName", "filList", "dirList", "drvList", "cmdLoad",
                                                 "cmdCancel", "cboPattern", "txtFilName"}));
    dialog->close();
}

// The same checks as for the Load window, followed by a resize, which only this window allows.
TEST_F(LayoutTest, SaveWindowAndControls)
{
    auto* dialog = showDialogWindow<frmSave>(saveCancelText());
    EXPECT_EQ(dialog->objectName(), "frmSave");
    EXPECT_EQ(dialog->windowTitle(), "Save the New Colored Tile");
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->geometry(), QRect(171, 96, 474, 438));
    // The ordinary sizable frame: the window system's full set of buttons.
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // QWIDGETSIZE_MAX is Qt's default maximum, so this means that no upper limit was set.
    EXPECT_EQ(dialog->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    expectControls(*dialog, SaveControls);
    // Five controls take the focus here, so the fifth press returns to cmdCancel.
    EXPECT_EQ(tabChain(*dialog, 5),
              QStringList({"cmdCancel", "cmdSave", "drvList", "dirList", "txtFilName", "cmdCancel"}));

    // Added space stays empty: no control moves or grows.
    dialog->resize(900, 700);
    // The window system may apply a resize later, so the controls are compared only after the new
    // size has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->size() == QSize(900, 700); }));
    // The same table is used as before the resize, so a layout that stretched or shifted a control
    // would fail here.
    expectControls(*dialog, SaveControls);
    dialog->close();
}

}  // namespace
}  // namespace tintora::test
