#include "app/command_line.h"

#include <QCommandLineParser>

namespace tintora {
namespace {

const QString Census = QStringLiteral("census");
const QString Recolor = QStringLiteral("recolor");

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
const QCommandLineOption VersionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());

// Parses `arguments` (the program name first, as QCommandLineParser wants it) with the
// common options and `options`; an empty result means it parsed.
std::optional<UsageError> parseWith(QCommandLineParser& parser, const QStringList& arguments,
                                    const QList<QCommandLineOption>& options)
{
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    return std::nullopt;
}

Invocation parseWindow(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (auto error = parseWith(parser, arguments, {})) {
        return *error;
    }
    if (parser.isSet(HelpOption)) {
        return HelpRequest{};
    }
    if (parser.isSet(VersionOption)) {
        return VersionRequest{};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(QStringLiteral("only one file can be opened, but %1 were given").arg(files.size()));
    }
    return WindowRequest{files.isEmpty() ? std::nullopt : std::optional<QString>(files.front())};
}

Invocation parseCensus(const QStringList& arguments)
{
    const QCommandLineOption all(QStringLiteral("all"), QString());
    QCommandLineParser parser;
    if (auto error = parseWith(parser, arguments, {all})) {
        return *error;
    }
    if (parser.isSet(HelpOption)) {
        return HelpRequest{};
    }
    if (parser.isSet(VersionOption)) {
        return VersionRequest{};
    }
    CensusRequest request{parser.positionalArguments(), parser.isSet(all)};
    if (request.files.isEmpty()) {
        return UsageError(QStringLiteral("census needs at least one file"));
    }
    return request;
}

Invocation parseRecolor(const QStringList& arguments)
{
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("DIR"));
    const QCommandLineOption inPlace(QStringLiteral("in-place"), QString());
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")}, QString(), QStringLiteral("N"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QString());
    QCommandLineParser parser;
    if (auto error = parseWith(parser, arguments, {output, inPlace, jobs, dryRun})) {
        return *error;
    }
    if (parser.isSet(HelpOption)) {
        return HelpRequest{};
    }
    if (parser.isSet(VersionOption)) {
        return VersionRequest{};
    }
    QStringList positional = parser.positionalArguments();
    if (positional.size() < 2) {
        return UsageError(QStringLiteral("recolor needs a recipe and at least one file"));
    }
    RecolorRequest request;
    request.recipe = positional.takeFirst();
    request.files = positional;
    request.inPlace = parser.isSet(inPlace);
    request.dryRun = parser.isSet(dryRun);
    if (parser.values(output).size() > 1) {
        return UsageError(QStringLiteral("-o can be given only once"));
    }
    if (parser.isSet(output)) {
        request.outputDir = parser.value(output);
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
        if (!ok || request.jobs < 1) {
            return UsageError(QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\"").arg(parser.value(jobs)));
        }
    }
    return request;
}

}  // namespace

Invocation parseCommandLine(const QStringList& arguments)
{
    // QCommandLineParser skips the first entry as the program's name; the mode's word takes its place.
    if (!arguments.isEmpty() && arguments.front() == Census) {
        return parseCensus(arguments);
    }
    if (!arguments.isEmpty() && arguments.front() == Recolor) {
        return parseRecolor(arguments);
    }
    return parseWindow(QStringList{QStringLiteral("tintora")} + arguments);
}

QString usageText()
{
    return QStringLiteral(
        "Usage: tintora [FILE]\n"
        "       tintora recolor RECIPE FILE... (-o DIR | --in-place) [--jobs N] [--dry-run]\n"
        "       tintora census FILE... [--all]\n"
        "       tintora --help | --version\n"
        "\n"
        "Without a mode, opens the window, with FILE loaded when one is given.\n"
        "\n"
        "recolor applies a recipe's rules to every pixel of each FILE:\n"
        "  -o, --output DIR  write each picture into DIR (made when missing) under its own name\n"
        "  --in-place        replace each picture\n"
        "  -j, --jobs N      recolor N files at once (default: one per core)\n"
        "  --dry-run         write nothing; print how many pixels each rule would change\n"
        "\n"
        "census prints the color rows of each FILE's top-left tile:\n"
        "  --all             every color of the whole picture instead\n"
        "\n"
        "  -h, --help        print this help\n"
        "  -v, --version     print the version\n"
        "\n"
        "Exit status: 0 done, 1 some files failed, 2 a wrong command line or recipe.\n");
}

QString versionText()
{
    return QStringLiteral("tintora " TINTORA_VERSION);
}

}  // namespace tintora
