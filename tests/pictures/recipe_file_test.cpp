// Recipe files: written atomically and read back; a file that is no recipe is refused with why.

#include "pictures/recipe_file.h"

#include "engine/recipe.h"
#include "support/file_contents.h"
#include "support/scratch_dirs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tintora {
namespace {

using test::contentsOf;
using test::writeBytes;


// Both rules use the same two colors in opposite directions, so a lost rule, swapped sides or a
// changed order all show in the comparison.
const std::vector<ConversionRule> Swap = {{makeColor(170, 60, 40), makeColor(60, 90, 150)},
                                          {makeColor(60, 90, 150), makeColor(170, 60, 40)}};

TEST(RecipeFileTest, WrittenRulesReadBackInOrder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("swap.tintora-recipe"));
    EXPECT_TRUE(saveRecipeFile(Swap, name).ok());
    // Compares the exact bytes, which pins the format itself: a reader and writer that changed
    // together would still pass the round trip below.
    EXPECT_EQ(contentsOf(name), QByteArray("tintora-recipe 1\n170,60,40 -> 60,90,150\n60,90,150 -> 170,60,40\n"));
    const RecipeLoad read = loadRecipeFile(name);
    ASSERT_TRUE(read.ok()) << recipeLoadFaultText(read.fault()).toStdString();
    EXPECT_EQ(*read, Swap);
    // Writing again replaces the file whole and leaves nothing beside it.
    EXPECT_TRUE(saveRecipeFile(std::span(Swap).first(1), name).ok());
    // The second save is shorter than the first, so a rule left over from the old contents would
    // be read back here.
    EXPECT_EQ(loadRecipeFile(name).valueOr({}), std::vector<ConversionRule>(Swap.begin(), Swap.begin() + 1));
    // Hidden files are listed too, so a temporary file with a leading dot would not escape notice.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"swap.tintora-recipe"});
}

TEST(RecipeFileTest, AFailedWriteKeepsTheOldFile)
{
    // A read-only file system refuses root too; without the right to mount, a read-only directory does.
    test::TmpfsMount mount(QStringLiteral("size=1m"));
    QTemporaryDir scratch;
    // Takes the mounted file system when there is one, else the scratch directory, whose
    // protection comes from its mode.
    const QString dir = mount.mounted() ? mount.path() : scratch.path();
    const QString name = dir + QStringLiteral("/kept.tintora-recipe");
    // Has to be saved while the directory is still writable; its bytes are what the failed save
    // must leave.
    ASSERT_TRUE(saveRecipeFile(Swap, name).ok());
    const QByteArray before = contentsOf(name);
    if (mount.mounted()) {
        // The remount reports its error as text, so an empty string means it worked.
        ASSERT_EQ(mount.remount(QStringLiteral("ro")), QString());
    } else if (test::runningAsRoot()) {
        GTEST_SKIP() << "root writes into read-only directories: " << mount.error().toStdString();
    } else {
        // 0555 takes away the right to create or rename entries in the directory but leaves the
        // file's own mode alone. That is why the fault expected here is a failed write and not a
        // refusal.
        ASSERT_EQ(chmod(QFile::encodeName(dir).constData(), 0555), 0);
    }
    const RecipeSave saved = saveRecipeFile({}, name);
    // Gives the directory its write permission back so that QTemporaryDir can remove it. It stands
    // before the assertions because a failing ASSERT returns at once. On the read-only mount the
    // call fails, and its result is ignored.
    chmod(QFile::encodeName(dir).constData(), 0755);
    ASSERT_FALSE(saved.ok());
    // On a read-only file system the file itself may not be written, and that is found first.
    EXPECT_EQ(saved.fault().kind, mount.mounted() ? RecipeFileFaultKind::Refused : RecipeFileFaultKind::WriteFailed);
    const QString error = recipeSaveFaultText(saved.fault());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot save \"") + name + "\": ")) << error.toStdString();
    EXPECT_EQ(contentsOf(name), before);
    // The failed save may not leave a half-written file beside the old one either.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.tintora-recipe"});
}

// A recipe is saved only over a regular file that may be written, root or not, and the file
// it replaces keeps its mode.
TEST(RecipeFileTest, SavingLeavesWhatIsNoWritableFileAlone)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // Opening a named pipe for writing waits until someone reads from it, so a save that did not
    // look first could hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(at("pipe")).constData(), 0644), 0);
    writeBytes(at("locked"), "old\n");
    ASSERT_EQ(chmod(QFile::encodeName(at("locked")).constData(), 0444), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        const char* why;
    };
    const Case refused[] = {
        {"pipe", "it is a named pipe."},
        {"locked", "the file is write-protected (permission denied)."},
        {"folder", "it is a folder."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const RecipeSave saved = saveRecipeFile(Swap, at(c.name));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(recipeSaveFaultText(saved.fault()), QStringLiteral("Cannot save \"%1\": %2").arg(at(c.name), c.why));
    }
    struct stat st {};
    // lstat looks at the entry of that name without following links. A save that renamed a new
    // file over the pipe would leave a regular file here.
    ASSERT_EQ(lstat(QFile::encodeName(at("pipe")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(contentsOf(at("locked")), QByteArray("old\n"));

    writeBytes(at("shared"), "old\n");
    // 0640 differs from the usual modes of a new file, 0644 or 0600, so a replacement that did not
    // carry the mode over would show.
    ASSERT_EQ(chmod(QFile::encodeName(at("shared")).constData(), 0640), 0);
    ASSERT_TRUE(saveRecipeFile(Swap, at("shared")).ok());
    ASSERT_EQ(stat(QFile::encodeName(at("shared")).constData(), &st), 0);
    // st_mode also holds the file type; the mask leaves the permission bits with setuid, setgid
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(RecipeFileTest, WhatCannotBeReadIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("bad.tintora-recipe"));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = dir.filePath(QStringLiteral("loop"));
    // The targets are relative and so resolve inside dir: loop leads to round and round back to
    // loop. A link may be made before its target exists, so the order of the two calls does not
    // matter.
    ASSERT_EQ(::symlink("round", QFile::encodeName(loop).constData()), 0);
    ASSERT_EQ(::symlink("loop", QFile::encodeName(dir.filePath(QStringLiteral("round"))).constData()), 0);
    struct Case {
        const char* name;
        QByteArray bytes;  // written to text when not empty
        QString file;
        RecipeFileFaultKind kind;
        QString why;
    };
    using enum RecipeFileFaultKind;
    const Case cases[] = {
        {"a bad rule", "tintora-recipe 1\n# warm\n170,60 -> 1,2,3\n", text, BadText, "line 3: expected R,G,B -> R,G,B."},
        {"a component too large", "tintora-recipe 1\n\n\n\n1,2,256 -> 1,2,3\n", text, BadText, "line 5: 256 is not a component (0 to 255)."},
        {"no header", "1,2,3 -> 4,5,6\n", text, BadText, "line 1: expected the header \"tintora-recipe 1\"."},
        {"a missing file", {}, dir.filePath(QStringLiteral("missing")), Missing, "no such file."},
        {"a directory", {}, dir.path(), NotRegularFile, "it is not a file."},
        {"a named pipe", {}, fifo, NotRegularFile, "it is not a file."},
        {"links in a circle", {}, loop, Unreachable, "its symbolic links lead round in a circle."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text cases share one file, each overwriting the last. The others must not be
        // written: their path is missing on purpose, or is a directory, a pipe or a link.
        if (!c.bytes.isEmpty()) {
            writeBytes(c.file, c.bytes);
        }
        const RecipeLoad read = loadRecipeFile(c.file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.fault().kind, c.kind);
        EXPECT_EQ(recipeLoadFaultText(read.fault()),
                  QStringLiteral("Cannot read the recipe \"%1\": %2").arg(c.file, c.why));
    }
}

}  // namespace
}  // namespace tintora
