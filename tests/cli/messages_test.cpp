// What the command-line modes print of files: never raw control bytes, never a huge token.

#include "cli/console.h"
#include "tintora_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// Feeds recolor file names and recipes holding terminal escapes or a huge number, and checks that
// standard error shows them escaped and shortened. This helper finds raw characters below 0x20 and
// 0x7F, letting line ends and tabs pass because ordinary messages may hold them. The progress bar
// is tested by calling its function directly.
bool holdsControlBytes(const QString& text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) || c.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}

TEST(Messages, ControlCharactersFromFileNamesAndRecipesAreWrittenOut)
{
    QTemporaryDir dir;
    writeText(dir.filePath("hostile.tintora-recipe"), "tintora-recipe 1\n1,2,3 -> 4,5,\x1b]0;owned\x07\n");
    const ProcessRun badRecipe = runTintora({"recolor", "hostile.tintora-recipe", "x.bmp", "-o", "out"}, dir.path());
    // A recipe that cannot be read exits 2, while a missing picture, below, exits 1.
    EXPECT_EQ(badRecipe.exitCode, 2);
    EXPECT_TRUE(badRecipe.err.contains(QStringLiteral("\\e]0;owned\\a"))) << badRecipe.err.toStdString();
    EXPECT_FALSE(holdsControlBytes(badRecipe.err));

    writeText(dir.filePath("plain.tintora-recipe"), "tintora-recipe 1\n1,2,3 -> 4,5,6\n");
    const QString hostileName = QStringLiteral("tile\x1b[2J\x07.bmp");
    const ProcessRun missing = runTintora({"recolor", "plain.tintora-recipe", hostileName, "-o", "out"}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("tile\\e[2J\\a.bmp"))) << missing.err.toStdString();
    EXPECT_FALSE(holdsControlBytes(missing.err));
}

TEST(Messages, AHugeTokenIsQuotedShort)
{
    QTemporaryDir dir;
    writeText(dir.filePath("huge.tintora-recipe"),
              "tintora-recipe 1\n1,2,3 -> 4,5," + QByteArray(900000, '9') + "\n");
    const ProcessRun run = runTintora({"recolor", "huge.tintora-recipe", "x.bmp", "-o", "out"}, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_LT(run.err.size(), 300) << run.err.left(300).toStdString();
    // The quote keeps the first 40 digits and ends in an ellipsis character.
    EXPECT_TRUE(run.err.contains(QStringLiteral("line 2: ") + QString(40, QLatin1Char('9')) + QChar(0x2026)))
        << run.err.left(300).toStdString();
}

TEST(ProgressBar, FitsTheTerminalLeavingItsLastColumnFree)
{
    for (const int columns : {200, 80, 40, 24, 16, 12, 8, 3, 1}) {
        for (const qint64 done : {0, 7, 2000}) {
            const QByteArray bar = progressBarText(done, 2000, columns);
            // With 1 column nothing is left to write in, so the bar must be empty.
            EXPECT_LE(bar.size(), std::max(0, columns - 1)) << columns << " columns: " << bar.toStdString();
        }
    }
    EXPECT_EQ(progressBarText(1000, 2000, 80), "[###############               ] 1000/2000");
    // 17 columns are usable: the count takes 9, the brackets and space 3, which leaves 5 cells.
    // Half of 5 is rounded down to 2 filled ones. With 12 columns no cell fits, so only the count
    // remains.
    EXPECT_EQ(progressBarText(1000, 2000, 18), "[##   ] 1000/2000");
    EXPECT_EQ(progressBarText(1000, 2000, 12), "1000/2000");
}

}  // namespace
}  // namespace tintora::test
