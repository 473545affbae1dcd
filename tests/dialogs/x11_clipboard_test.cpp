// Against a real X server: other programs paste what a dialog handed off, and a clipboard
// that another program takes afterwards does not change the handed-off name.

#include "dialog_fixture.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include "dialogs/show_dialog.h"
#include "platform/clipboard.h"
#include "platform/form_window.h"
#include "platform/text_box.h"
#include "support/test_support.h"

#include <QProcess>
#include <QTest>

namespace tintora::test {
namespace {

// Runs xclip while this process keeps serving its own clipboard to it.
QString xclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + arguments);
    EXPECT_TRUE(process.waitForStarted());
    // A null array, the default, means no input at all. With input, closing the write channel
    // gives xclip the end of file it waits for before it takes the clipboard.
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // qWaitFor runs the event loop while it waits, up to ten seconds. A blocking wait would keep
    // this process from answering the paste request, and xclip would wait for text that never
    // comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One way of closing a dialog. The result and the pasted text are kept apart because a cancel
// gives no result yet still puts a word such as "AbortLoading" on the clipboard.
struct PasteCase {
    const char* dialog;
    const char* button;
    std::optional<QString> result;
    const char* pasted;
};

class X11ClipboardTest : public DialogFixture {};

TEST_F(X11ClipboardTest, AnotherProgramPastesTheHandedOffText)
{
    if (!tintora::test::x11Available()) GTEST_SKIP() << "needs an X server";
    const PasteCase cases[] = {
        {"frmLoad", "cmdLoad", "(Select file below)", "(Select file below)"},
        {"frmSave", "cmdSave", "NewColoredTile_01.bmp", "NewColoredTile_01.bmp"},
        {"frmLoad", "cmdCancel", std::nullopt, "AbortLoading"},
        {"frmSave", "cmdCancel", std::nullopt, "AbortSaving"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.button);
        const bool load = QLatin1String(c.dialog) == QLatin1String("frmLoad");
        // The dialog's name chooses the function to show it and is also the window name passed to
        // runShowing, so both must fit together.
        const Showing showing = runShowing(load ? showLoadDialog : showSaveDialog, c.dialog,
                                           [&](QWidget& d) { clickOn(controlOf<QWidget>(d, c.button)); });
        EXPECT_EQ(showing.result, c.result);
        // The paste comes after the dialog has closed, so the text has to outlive its window.
        EXPECT_EQ(xclip({"-o"}), c.pasted);
    }
}

TEST_F(X11ClipboardTest, AnotherProgramTakingTheClipboardChangesNoHandedOffName)
{
    if (!tintora::test::x11Available()) GTEST_SKIP() << "needs an X server";
    const Showing showing = runShowing(showLoadDialog, "frmLoad", [](QWidget& d) {
        // Hooks into the closing of the dialog, so the other program takes the clipboard before
        // runShowing returns. The cast relies on the dialog being a FormWindow.
        QObject::connect(static_cast<FormWindow*>(&d), &FormWindow::unloaded, [] {
            xclip({"-i"}, "another program's text");
            // The change of owner reaches this process through its event loop, so the test waits
            // until the new text can be read.
            EXPECT_TRUE(QTest::qWaitFor([] { return clipboardGetText() == "another program's text"; }));
        });
        retype(controlOf<TextBox>(d, "txtFilName"), "mine.bmp");
        clickOn(controlOf<QWidget>(d, "cmdLoad"));
    });
    // The two differ now, which shows that the result was not read back from the clipboard after
    // the takeover.
    EXPECT_EQ(showing.result, QString("mine.bmp"));
    EXPECT_EQ(clipboardGetText(), "another program's text");
    // Taking the clipboard back ends the xclip that still serves it.
    clipboardSetText(QStringLiteral("done"));
}

}  // namespace
}  // namespace tintora::test
