// The standard file dialog as the windows ask for it: its mode, filters and suffix, and cancelling.

#include "platform/file_dialog.h"

#include "support/modal_answer.h"
#include "support/scratch_dirs.h"
#include "support/sink_guards.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Shared by the tests below. The one for opening copies it and changes the purpose alone, so the
// filters and the suffix are the same in both modes.
const FileDialogRequest SaveRecipe = {.purpose = FileDialogRequest::Purpose::Save,
                                      .title = QStringLiteral("Save Rules As"),
                                      .nameFilters = {QStringLiteral("Tintora recipes (*.tintora-recipe)"),
                                                      QStringLiteral("All files (*)")},
                                      .defaultSuffix = QStringLiteral("tintora-recipe")};

// Asks for a file name and lets act work on the dialog while askFileName is still waiting for it.
// act is expected to end the dialog with one of its buttons; the result is then the chosen name,
// or nullopt when it was cancelled.
std::optional<QString> ask(const FileDialogRequest& request, const std::function<void(QFileDialog&)>& act)
{
    return test::runShowing([&] { return askFileName(nullptr, request); }, QStringLiteral("dlgFile"),
                            [&](QWidget& shown) {
                                auto* dialog = qobject_cast<QFileDialog*>(&shown);
                                // A failed ASSERT leaves just this lambda, not the test that
                                // called ask.
                                ASSERT_NE(dialog, nullptr);
                                act(*dialog);
                            })
        .result;
}

TEST(FileDialogTest, SavingStartsInTheCurrentDirectoryAndAddsTheSuffix)
{
    // The request names no directory, so the dialog has to open in the current one, which is a
    // scratch directory here.
    test::TemporaryCurrentDir dir;
    const std::optional<QString> chosen = ask(SaveRecipe, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), SaveRecipe.title);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), SaveRecipe.nameFilters);
        EXPECT_EQ(dialog.selectedNameFilter(), SaveRecipe.nameFilters.front());
        // Both sides are made canonical, because a temporary directory may be reached through a
        // symbolic link and then has two spellings.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.root()).canonicalPath());
        // Typed as a user types a name that does not exist yet.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Typed without an extension, so that the default suffix has something to do: "warm"
        // becomes "warm.tintora-recipe".
        QTest::keyClicks(name, QStringLiteral("warm"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        // Pressing the real button takes the dialog's own path for accepting, which is where Qt
        // completes the name.
        save->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), QStringLiteral("warm.tintora-recipe"));
}

TEST(FileDialogTest, OpeningWantsAFileThatExistsAndCancellingGivesNothing)
{
    FileDialogRequest open = SaveRecipe;
    open.purpose = FileDialogRequest::Purpose::Open;
    EXPECT_EQ(ask(open,
                  [](QFileDialog& dialog) {
                      EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
                      EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
                      auto* buttons = dialog.findChild<QDialogButtonBox*>();
                      ASSERT_NE(buttons, nullptr);
                      // Cancelling has to give nullopt, which a caller can tell apart from an
                      // empty name.
                      buttons->button(QDialogButtonBox::Cancel)->click();
                  }),
              std::nullopt);
}

TEST(FileDialogTest, TheSeamAnswersInsteadOfTheDialog)
{
    // Declared outside the block, since the guard's callback refers to it and must not outlive it.
    QList<FileDialogRequest> asked;
    {
        test::FileDialogGuard answer([&](const FileDialogRequest& request) {
            asked << request;
            return std::optional<QString>(QStringLiteral("answered"));
        });
        // Nothing here operates a dialog, so the call can return only because the guard's callback
        // answers it.
        EXPECT_EQ(askFileName(nullptr, SaveRecipe), QStringLiteral("answered"));
    }
    // Exactly one question was asked, and the request reached the callback unchanged.
    EXPECT_EQ(asked, QList<FileDialogRequest>{SaveRecipe});
}

}  // namespace
}  // namespace tintora
