// Reading the arguments, and the help, version and usage errors as the program prints them.

#include "app/command_line.h"
#include "tintora_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Checks the command line at two levels: the parser called directly, and the built program started
// as a process. The parser turns a list of words into one of several request types or a usage
// error, and the tests pick out the expected alternative and compare its fields. The process tests
// then check which stream the text goes to and the exit code. The command lines are written as
// single strings cut at spaces, so none of their arguments can be empty or contain a space; the
// name that is not UTF-8 goes through a shell instead.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// std::get throws when the result holds another alternative, so a command line taken for the wrong
// mode fails the test even where only one field is compared.
TEST(ParseCommandLine, ChoosesTheWindowOrAMode)
{
    EXPECT_FALSE(std::get<WindowRequest>(parseCommandLine({})).file);
    EXPECT_EQ(std::get<WindowRequest>(parseCommandLine(words("tile.bmp"))).file, QStringLiteral("tile.bmp"));
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine(words("--help"))));
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine(words("-h"))));
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(parseCommandLine(words("--version"))));
    // Help wins over the missing recipe and files, which would otherwise be a usage error.
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine(words("recolor --help"))));

    const auto census = std::get<CensusRequest>(parseCommandLine(words("census a.bmp b.png --all")));
    EXPECT_EQ(census.files, words("a.bmp b.png"));
    EXPECT_TRUE(census.allColors);
    EXPECT_FALSE(std::get<CensusRequest>(parseCommandLine(words("census a.bmp"))).allColors);

    const auto recolor = std::get<RecolorRequest>(parseCommandLine(words("recolor r.txt a.bmp b.bmp -o out --jobs 3")));
    EXPECT_EQ(recolor.recipe, QStringLiteral("r.txt"));
    EXPECT_EQ(recolor.files, words("a.bmp b.bmp"));
    EXPECT_EQ(recolor.outputDir, QStringLiteral("out"));
    EXPECT_FALSE(recolor.inPlace);
    EXPECT_EQ(recolor.jobs, 3);
    EXPECT_FALSE(recolor.dryRun);

    const auto inPlace = std::get<RecolorRequest>(parseCommandLine(words("recolor --in-place r.txt a.bmp")));
    EXPECT_TRUE(inPlace.inPlace);
    EXPECT_FALSE(inPlace.outputDir);
    // 0 means that --jobs was not given. It cannot be confused with a typed value, since --jobs 0
    // is refused.
    EXPECT_EQ(inPlace.jobs, 0);
    EXPECT_TRUE(std::get<RecolorRequest>(parseCommandLine(words("recolor r.txt a.bmp --dry-run"))).dryRun);
    const auto tile = std::get<WindowRequest>(parseCommandLine(words("sheet.png --tile 3,12")));
    EXPECT_EQ(tile.file, QStringLiteral("sheet.png"));
    EXPECT_EQ(tile.tile, (TilePlace{3, 12}));
    // Without --tile the request holds a default TilePlace, so code using it needs no separate
    // case for a missing option.
    EXPECT_EQ(std::get<WindowRequest>(parseCommandLine(words("sheet.png"))).tile, TilePlace{});
    // The value may follow an equals sign as well as a space; both forms must give the same
    // request.
    EXPECT_EQ(std::get<CensusRequest>(parseCommandLine(words("census a.bmp --tile=0,7"))).tile, (TilePlace{0, 7}));
    EXPECT_EQ(std::get<CensusRequest>(parseCommandLine(words("census a.bmp --format gpl"))).format, CensusFormat::Gimp);
    EXPECT_EQ(std::get<CensusRequest>(parseCommandLine(words("census a.bmp --all --format=hex"))).format, CensusFormat::Hex);
    EXPECT_EQ(std::get<CensusRequest>(parseCommandLine(words("census a.bmp"))).format, CensusFormat::Rows);

    const auto paired = std::get<RecipeRequest>(parseCommandLine(words("recipe a.gpl b.hex")));
    EXPECT_EQ(paired.from, QStringLiteral("a.gpl"));
    EXPECT_EQ(paired.to, QStringLiteral("b.hex"));
    EXPECT_FALSE(paired.learn);
    EXPECT_FALSE(paired.output);
    const auto learned = std::get<RecipeRequest>(parseCommandLine(words("recipe --learn old.png new.png -o r.tintora-recipe")));
    EXPECT_TRUE(learned.learn);
    EXPECT_EQ(learned.output, QStringLiteral("r.tintora-recipe"));
    // A file may be named like a mode when it is not the first word.
    EXPECT_EQ(std::get<WindowRequest>(parseCommandLine(words("./census"))).file, QStringLiteral("./census"));
}

// The reason is compared as a whole and without the program's name, which is added when the error
// is printed.
struct UsageCase {
    const char* arguments;
    const char* reason;
};

TEST(ParseCommandLine, RefusesWrongCommandLinesWithOneReason)
{
    // Most rows break one rule each. The tile rows show how strict the number reading is: a sign
    // is refused even in +2, which a plain conversion would accept, and 99999999999 is refused
    // because it is beyond a 32-bit integer's 2147483647. In each of these the message quotes the
    // text as typed.
    const UsageCase cases[] = {
        {"--bogus", "Unknown option 'bogus'."},
        {"a.bmp b.bmp", "only one file can be opened, but 2 were given"},
        {"census", "census needs at least one file"},
        {"census a.bmp --in-place", "Unknown option 'in-place'."},
        {"recolor r.txt", "recolor needs a recipe and at least one file"},
        {"--tile 1,1", "--tile needs a file"},
        {"a.png --tile", "Missing value after '--tile'."},
        {"a.png --tile 1", "--tile needs COL,ROW, two whole numbers from 0, not \"1\""},
        {"a.png --tile -1,0", "--tile needs COL,ROW, two whole numbers from 0, not \"-1,0\""},
        {"a.png --tile 1,+2", "--tile needs COL,ROW, two whole numbers from 0, not \"1,+2\""},
        {"a.png --tile 1,2,3", "--tile needs COL,ROW, two whole numbers from 0, not \"1,2,3\""},
        {"a.png --tile 99999999999,0", "--tile needs COL,ROW, two whole numbers from 0, not \"99999999999,0\""},
        {"a.png --tile 1,1 --tile 2,2", "--tile can be given only once"},
        {"census a.png --all --tile 1,1", "--all and --tile cannot be given together"},
        {"recolor r.txt a.bmp", "recolor needs -o DIR or --in-place"},
        {"recolor r.txt a.bmp -o out --in-place", "-o and --in-place cannot be given together"},
        {"recolor r.txt a.bmp -o", "Missing value after '-o'."},
        {"recolor r.txt a.bmp -o a -o b", "-o can be given only once"},
        {"recolor r.txt a.bmp --in-place --jobs 0", "--jobs needs a whole number of at least 1, not \"0\""},
        {"census a.bmp --format png", "--format needs gpl or hex, not \"png\""},
        {"census a.bmp b.bmp --format gpl", "census --format gpl takes one file, but 2 were given"},
        {"census a.bmp b.bmp --format hex", "census --format hex takes one file, but 2 were given"},
        {"recipe a.gpl", "recipe needs two palettes, FROM and TO"},
        {"recipe --learn a.png b.png c.png", "recipe --learn needs two pictures, BEFORE and AFTER"},
        {"recipe a.gpl b.gpl -o a -o b", "-o can be given only once"},
        {"recolor r.txt a.bmp --in-place --jobs many", "--jobs needs a whole number of at least 1, not \"many\""},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Invocation invocation = parseCommandLine(words(c.arguments));
        // Stops the test here if the line was accepted, since the std::get below would throw on
        // any other alternative.
        ASSERT_TRUE(std::holds_alternative<UsageError>(invocation));
        EXPECT_EQ(std::get<UsageError>(invocation).reason, QString::fromLatin1(c.reason));
    }
}

// An empty start means more than no requirement: that stream must then be entirely empty.
struct ProcessCase {
    const char* arguments;
    int exitCode;
    const char* outStart;  // what standard output starts with
    const char* errStart;  // what standard error starts with
};

TEST(TintoraProcess, PrintsHelpVersionAndUsageErrors)
{
    const QTemporaryDir dir;
    // The directory is empty, so neither a.bmp nor r.txt exists. The expected messages must come
    // from the arguments alone, before any file is looked for.
    const ProcessCase cases[] = {
        {"--help", 0, "Usage: tintora [FILE [--tile COL,ROW]]\n", ""},
        {"--version", 0, "tintora " TINTORA_VERSION "\n", ""},
        {"-v", 0, "tintora " TINTORA_VERSION "\n", ""},
        {"--bogus", 2, "", "tintora: Unknown option 'bogus'.\nUsage: tintora [FILE [--tile COL,ROW]]\n"},
        {"a.bmp b.bmp", 2, "", "tintora: only one file can be opened, but 2 were given\nUsage: tintora [FILE [--tile COL,ROW]]\n"},
        {"recolor r.txt a.bmp", 2, "", "tintora: recolor needs -o DIR or --in-place\nUsage: tintora [FILE [--tile COL,ROW]]\n"},
    };
    for (const ProcessCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::ProcessRun run = test::runTintora(words(c.arguments), dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        const QString outStart = QString::fromLatin1(c.outStart);
        const QString errStart = QString::fromLatin1(c.errStart);
        // Comparing the first characters cannot fail for an empty start, as left(0) is empty as
        // well. The isEmpty comparisons below cover that case, so help must not write to standard
        // error, nor a usage error to standard output.
        EXPECT_EQ(run.out.left(outStart.size()), outStart);
        EXPECT_EQ(run.err.left(errStart.size()), errStart);
        EXPECT_EQ(run.out.isEmpty(), outStart.isEmpty());
        EXPECT_EQ(run.err.isEmpty(), errStart.isEmpty());
        if (*c.errStart != '\0') {
            // A usage error is one line with the reason followed by the full usage text, hence one
            // line break more than the usage text has.
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), usageText().count(QLatin1Char('\n')) + 1);
        }
    }
    // The table checks just the first line of the help, so the complete text is compared once
    // here.
    EXPECT_EQ(test::runTintora(words("--help"), dir.path()).out, usageText());
}

// "caf\xe9.bmp" is no UTF-8: Qt would give back "caf\xef\xbf\xbd.bmp", which names the other
// file here. Nothing is read or replaced, whatever the mode.
TEST(TintoraProcess, RefusesANameThatIsNotUtf8)
{
    const QTemporaryDir dir;
    // The bytes ef bf bd are the UTF-8 form of U+FFFD, the character Qt puts in place of a byte it
    // cannot decode. This file therefore has exactly the name a careless conversion of the
    // argument would arrive at.
    const QByteArray other = QByteArray("caf") + QByteArray::fromHex("efbfbd") + ".bmp";
    test::writeText(dir.filePath(QFile::decodeName(other)), "BM keep me");
    test::writeText(dir.filePath("r.txt"), "tintora-recipe 1\n1,2,3 -> 4,5,6\n");
    // The empty mode is a plain file argument, the way the window is opened.
    for (const char* mode : {"recolor r.txt", "census", ""}) {
        SCOPED_TRACE(mode);
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.setProcessEnvironment(test::displaylessEnvironment());
        // QProcess takes its arguments as QString, which cannot carry the lone byte, so the
        // shell's printf makes it: octal 351 is 3 * 64 + 5 * 8 + 1 = 233, or e9. The first
        // argument after the script becomes $0, here the program's path. With exec the program
        // replaces the shell, so the exit code and the error output are its own.
        const QString line = QStringLiteral("exec \"$0\" %1 \"$(printf 'caf\\351.bmp')\" %2")
                                 .arg(QLatin1String(mode), QLatin1String(*mode == 'r' ? "--in-place" : ""));
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line, QStringLiteral(TINTORA_BINARY)});
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 2);
        // The unreadable byte is shown as U+FFFD, so the message itself stays valid UTF-8 and can
        // be compared as text.
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()),
                  QStringLiteral("tintora: \"caf\uFFFD.bmp\" is not UTF-8 text, and a file cannot be found by a name that "
                                 "is not; rename it.\n"));
        // Reads the similarly named file back after each mode, to show that refusing the argument
        // left its content alone.
        QFile kept(dir.filePath(QFile::decodeName(other)));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "BM keep me");
    }
}

}  // namespace
}  // namespace tintora
