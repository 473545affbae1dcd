/*
 * Turns the arguments after the program's name into one Invocation, and holds the fixed texts that
 * go with it. parseCommandLine looks at the first word to pick a mode; that mode's function builds
 * its own QCommandLineParser, lets parseWith settle bad syntax, help and version, and then checks
 * its own rules. The first rule broken is returned as a UsageError, so the order of the checks
 * decides which message the user sees. Nothing here prints or exits: the caller acts on the
 * alternative it gets back.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

#include <algorithm>

namespace tintora {
namespace {

const QString Census = QStringLiteral("census");
const QString Recolor = QStringLiteral("recolor");
const QString Recipe = QStringLiteral("recipe");

// The empty second argument is the option's description: Qt's generated help is not used, so a new
// option also has to be described by hand in usageText. The third argument is what makes an option
// take a value; without it the option is a plain flag.
const QCommandLineOption TileOption(QStringLiteral("tile"), QString(), QStringLiteral("COL,ROW"));
const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
const QCommandLineOption VersionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());

// Parses `arguments` (the program name first, as QCommandLineParser wants it) with the
// common options and `options`. What the common options settle (a wrong command line, --help,
// --version) comes back; an empty result leaves the rest to the mode.
std::optional<Invocation> parseWith(QCommandLineParser& parser, const QStringList& arguments,
                                    const QList<QCommandLineOption>& options)
{
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    // An option that shares a name with one already added is refused by addOption, so a mode must
    // not reuse h, help, v or version.
    parser.addOptions(options);
    // parse only reports, where QCommandLineParser's process would print and exit by itself. It
    // fails on an unknown option or a missing value, and that comes before --help: "--help
    // --nonsense" is an error.
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    // Tested before a mode counts its files, so "recolor --help" works with no recipe given. With
    // both options set, help wins over version.
    if (parser.isSet(HelpOption)) {
        return HelpRequest{};
    }
    if (parser.isSet(VersionOption)) {
        return VersionRequest{};
    }
    return std::nullopt;
}

// "COL,ROW", two whole numbers from 0; nothing for any other text.
std::optional<TilePlace> tilePlace(const QString& text)
{
    // Empty parts are kept: "3," gives "3" and "", which fails below as no number, while "1,2,3"
    // gives three parts and fails on the count.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool columnOk = false;
    bool rowOk = false;
    // A failed toInt yields 0, so place means nothing until both flags have been checked. A number
    // too large for an int, such as 2147483648, fails here too.
    const TilePlace place{parts[0].toInt(&columnOk), parts[1].toInt(&rowOk)};
    // toInt takes a sign and surrounding spaces; a tile's numbers are plain digits.
    const auto plain = [](const QString& part) {
        // "+3,4" converts to 3 and 4 but is turned down for its plus sign, and "-1,0" for its
        // minus, so no negative place is returned. all_of holds for an empty range, hence the
        // separate test for empty text.
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    };
    if (!columnOk || !rowOk || !plain(parts[0]) || !plain(parts[1])) {
        return std::nullopt;
    }
    return place;
}

// The tile --tile names, the top-left one when it is not given.
std::variant<TilePlace, UsageError> tileOption(const QCommandLineParser& parser)
{
    // The result does not tell a missing --tile from one that names the default tile; callers that
    // care ask parser.isSet(TileOption) themselves.
    if (!parser.isSet(TileOption)) {
        return TilePlace{};
    }
    // value() gives only the last of several values, so without this check "--tile 1,0 --tile 2,0"
    // would quietly drop the first.
    if (parser.values(TileOption).size() > 1) {
        return UsageError(QStringLiteral("--tile can be given only once"));
    }
    const std::optional<TilePlace> place = tilePlace(parser.value(TileOption));
    if (!place) {
        return UsageError(QStringLiteral("--tile needs COL,ROW, two whole numbers from 0, not \"%1\"")
                              .arg(parser.value(TileOption)));
    }
    return *place;
}

Invocation parseWindow(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (auto settled = parseWith(parser, arguments, {TileOption})) {
        return *settled;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(QStringLiteral("only one file can be opened, but %1 were given").arg(files.size()));
    }
    const auto tile = tileOption(parser);
    if (const auto* error = std::get_if<UsageError>(&tile)) {
        return *error;
    }
    // A malformed --tile is reported before a missing file. Past this point, a request without a
    // file carries the default tile.
    if (files.isEmpty() && parser.isSet(TileOption)) {
        return UsageError(QStringLiteral("--tile needs a file"));
    }
    return WindowRequest{files.isEmpty() ? std::nullopt : std::optional<QString>(files.front()), std::get<TilePlace>(tile)};
}

Invocation parseCensus(const QStringList& arguments)
{
    const QCommandLineOption all(QStringLiteral("all"), QString());
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    QCommandLineParser parser;
    if (auto settled = parseWith(parser, arguments, {all, TileOption, format})) {
        return *settled;
    }
    const auto tile = tileOption(parser);
    if (const auto* error = std::get_if<UsageError>(&tile)) {
        return *error;
    }
    // The braces fill CensusRequest by position, so they must follow the order of its members. The
    // format is filled in further down, only when --format is given.
    CensusRequest request{parser.positionalArguments(), parser.isSet(all), std::get<TilePlace>(tile)};
    if (request.files.isEmpty()) {
        return UsageError(QStringLiteral("census needs at least one file"));
    }
    // Asks whether --tile was given, not which tile it names, so "--all --tile 0,0" is refused as
    // well.
    if (request.allColors && parser.isSet(TileOption)) {
        return UsageError(QStringLiteral("--all and --tile cannot be given together"));
    }
    if (parser.isSet(format)) {
        // The comparison is case-sensitive, so "GPL" is refused. When --format is repeated,
        // value() gives the last one.
        const QString value = parser.value(format);
        if (value != QStringLiteral("gpl") && value != QStringLiteral("hex")) {
            return UsageError(QStringLiteral("--format needs gpl or hex, not \"%1\"").arg(value));
        }
        // A palette file holds one palette.
        if (request.files.size() > 1) {
            // value is gpl or hex by now, so it cannot bring in a % marker that the second arg
            // would fill.
            return UsageError(QStringLiteral("census --format %1 takes one file, but %2 were given").arg(value).arg(request.files.size()));
        }
        request.format = value == QStringLiteral("gpl") ? CensusFormat::Gimp : CensusFormat::Hex;
    }
    return request;
}

Invocation parseRecolor(const QStringList& arguments)
{
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("DIR"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"), QString());
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")}, QString(), QStringLiteral("N"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QString());
    const QCommandLineOption verify(QStringLiteral("verify"), QString());
    QCommandLineParser parser;
    if (auto settled = parseWith(parser, arguments, {output, inPlace, jobs, dryRun, verify})) {
        return *settled;
    }
    QStringList positional = parser.positionalArguments();
    if (positional.size() < 2) {
        return UsageError(QStringLiteral("recolor needs a recipe and at least one file"));
    }
    RecolorRequest request;
    // takeFirst also removes the recipe, so what remains is the files: "recolor r a.png b.png -o
    // out" gives recipe r and files a.png and b.png. The size check above guarantees at least one
    // file.
    request.recipe = positional.takeFirst();
    request.files = positional;
    request.inPlace = parser.isSet(inPlace);
    request.dryRun = parser.isSet(dryRun);
    request.verify = parser.isSet(verify);
    if (parser.values(output).size() > 1) {
        return UsageError(QStringLiteral("-o can be given only once"));
    }
    if (parser.isSet(output)) {
        request.outputDir = parser.value(output);
        // -o "" counts as set, so it needs its own check; after it, an outputDir that holds a
        // value is never empty.
        if (request.outputDir->isEmpty()) {
            return UsageError(QStringLiteral("-o needs a folder name"));
        }
    }
    if (request.inPlace && request.outputDir) {
        return UsageError(QStringLiteral("-o and --in-place cannot be given together"));
    }
    // A dry run writes nothing, so it needs neither.
    if (!request.inPlace && !request.outputDir && !request.dryRun) {
        return UsageError(QStringLiteral("recolor needs -o DIR or --in-place"));
    }
    if (parser.isSet(jobs)) {
        bool ok = false;
        request.jobs = parser.value(jobs).toInt(&ok);
        // ok catches text that is no number or does not fit an int; the lower bound catches 0 and
        // negatives, which convert without error. Without --jobs, request.jobs keeps its initial
        // value.
        if (!ok || request.jobs < 1) {
            return UsageError(QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\"").arg(parser.value(jobs)));
        }
    }
    return request;
}

Invocation parseRecipe(const QStringList& arguments)
{
    const QCommandLineOption learn(QStringLiteral("learn"), QString());
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("RECIPE"));
    QCommandLineParser parser;
    if (auto settled = parseWith(parser, arguments, {learn, output})) {
        return *settled;
    }
    const QStringList files = parser.positionalArguments();
    RecipeRequest request;
    // --learn takes no value: the two names are positional with or without it, and from and to
    // then hold the pictures BEFORE and AFTER. It is read before the count is checked because the
    // message depends on it.
    request.learn = parser.isSet(learn);
    if (files.size() != 2) {
        return UsageError(request.learn ? QStringLiteral("recipe --learn needs two pictures, BEFORE and AFTER")
                                        : QStringLiteral("recipe needs two palettes, FROM and TO"));
    }
    request.from = files[0];
    request.to = files[1];
    if (parser.values(output).size() > 1) {
        return UsageError(QStringLiteral("-o can be given only once"));
    }
    if (parser.isSet(output)) {
        request.output = parser.value(output);
        if (request.output->isEmpty()) {
            return UsageError(QStringLiteral("-o needs a recipe file name"));
        }
    }
    return request;
}

}  // namespace

// The mode's word counts only in first place and as an exact match, so a file called census can
// still be opened as ./census. The isEmpty tests come first because front() must not be called on
// an empty list.
Invocation parseCommandLine(const QStringList& arguments)
{
    // QCommandLineParser skips the first entry as the program's name; the mode's word takes its place.
    if (!arguments.isEmpty() && arguments.front() == Census) {
        return parseCensus(arguments);
    }
    if (!arguments.isEmpty() && arguments.front() == Recolor) {
        return parseRecolor(arguments);
    }
    if (!arguments.isEmpty() && arguments.front() == Recipe) {
        return parseRecipe(arguments);
    }
    // No mode's word stands in front here, so a name is put there for the parser to skip; without
    // it the first real argument would be lost. A misspelt mode ends up here too and is read as a
    // file name.
    return parseWindow(QStringList{QStringLiteral("tintora")} + arguments);
}

QString usageText()
{
    // Kept by hand: a change to an option, a default or an exit status has to be repeated here.
    // The text ends with its own line break.
    return QStringLiteral(
        "Usage: tintora [FILE [--tile COL,ROW]]\n"
        "       tintora recolor RECIPE FILE... (-o DIR | --in-place) [--jobs N] [--dry-run] [--verify]\n"
        "       tintora census FILE... [--all | --tile COL,ROW] [--format gpl|hex]\n"
        "       tintora recipe FROM TO [-o RECIPE]\n"
        "       tintora recipe --learn BEFORE AFTER [-o RECIPE]\n"
        "       tintora --help | --version\n"
        "\n"
        "Without a mode, opens the window, with FILE loaded when one is given.\n"
        "  --tile COL,ROW    load the tile at column COL, row ROW (from 0 at the top left)\n"
        "\n"
        "recolor applies a recipe's rules to every pixel of each FILE:\n"
        "  -o, --output DIR  write each picture into DIR (made when missing) under its own name\n"
        "  --in-place        replace each picture\n"
        "  -j, --jobs N      recolor N files at once (default: one per core)\n"
        "  --dry-run         write nothing; print how many pixels each rule would change\n"
        "  --verify          read each written picture back and compare it before it replaces anything\n"
        "\n"
        "census prints the color rows of each FILE's top-left tile:\n"
        "  --all             every color of the whole picture instead\n"
        "  --tile COL,ROW    the rows of the tile at column COL, row ROW instead\n"
        "  --format gpl|hex  the rows' colors as a GIMP palette or as rrggbb lines (one FILE)\n"
        "\n"
        "recipe pairs the colors of palette FROM with those of palette TO, entry by entry\n"
        "(GIMP, hex, JASC or RIFF, Paint.NET, or a picture), and prints the recipe:\n"
        "  --learn           learn it instead from the pictures BEFORE and AFTER a recolor\n"
        "  -o, --output RECIPE  write it into RECIPE instead\n"
        "\n"
        "  -h, --help        print this help\n"
        "  -v, --version     print the version\n"
        "\n"
        "Exit status: 0 done, 1 some files failed, 2 a wrong command line or recipe.\n");
}

QString versionText()
{
    // TINTORA_VERSION has to be a string literal, since the compiler joins it to the text before
    // it. No line break is added; the caller does that.
    return QStringLiteral("tintora " TINTORA_VERSION);
}

QString notTextText(const QString& argument)
{
    QString shown = argument;
    // Its bytes are unchecked: none of them may move the terminal's cursor or colors.
    for (QChar& c : shown) {
        // The control category covers escape and line breaks, so the message also stays on one
        // line. Each such character becomes one question mark: escape followed by "[31m" is shown
        // as "?[31m".
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char('?');
        }
    }
    return QStringLiteral("tintora: \"%1\" is not UTF-8 text, and a file cannot be found by a name that is not; "
                          "rename it.")
        .arg(shown);
}

}  // namespace tintora
