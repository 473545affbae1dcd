// Starts Tintora: the window, or a command-line mode when the arguments name one.

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/window_start.h"
#include "platform/application.h"
#include "platform/font_config_start.h"
#include "pictures/timed_read.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

int runWindow(int argc, char** argv, const tintora::WindowRequest& request)
{
    // Qt would abort with a message of its own; say what works without a display instead.
    if (tintora::displayMissing(QProcessEnvironment::systemEnvironment())) {
        print(stderr, tintora::noDisplayText() + QLatin1Char('\n'));
        return 1;
    }
    tintora::preparePlatform();
    tintora::FontConfigStart fonts;
    QApplication app(argc, argv);
    fonts.join();
    tintora::setUpApplication(app);
    tintora::startWindow(request.file, request.tile);
    // A picture read given up may still be running; it is not waited for.
    return tintora::endProcess(app.exec());
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        // Qt keeps a name as text: bytes that are not UTF-8 would come back as other bytes,
        // which may name another file, and that one would be read or replaced.
        if (QFile::encodeName(arguments.back()) != QByteArrayView(argv[i])) {
            print(stderr, tintora::notTextText(arguments.back()) + QLatin1Char('\n'));
            return 2;
        }
    }
    const tintora::Invocation invocation = tintora::parseCommandLine(arguments);
    return std::visit(
        Overloaded{
            [&](const tintora::WindowRequest& r) { return runWindow(argc, argv, r); },
            // The modes need no display: a core application at most, for Qt's image plugins.
            [&](const tintora::CensusRequest& r) {
                QCoreApplication app(argc, argv);
                // A picture read given up may still be running; it is not waited for.
                return tintora::endProcess(tintora::runCensus(r));
            },
            [&](const tintora::RecolorRequest& r) {
                QCoreApplication app(argc, argv);
                return tintora::runRecolor(r);
            },
            [&](const tintora::RecipeRequest& r) {
                QCoreApplication app(argc, argv);
                return tintora::endProcess(tintora::runRecipe(r));
            },
            [](const tintora::HelpRequest&) {
                print(stdout, tintora::usageText());
                return 0;
            },
            [](const tintora::VersionRequest&) {
                print(stdout, tintora::versionText() + QLatin1Char('\n'));
                return 0;
            },
            [](const tintora::UsageError& e) {
                print(stderr, QStringLiteral("tintora: %1\n").arg(e.reason) + tintora::usageText());
                return 2;
            },
        },
        invocation);
}
