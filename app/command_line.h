#pragma once
// What the command line asks for: the window, a command-line mode, the help or the version.

#include "cli/census_mode.h"
#include "cli/recipe_mode.h"
#include "cli/recolor_mode.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tintora {

struct WindowRequest {
    std::optional<QString> file;  // loaded at start as the Load button would
    TilePlace tile;               // which tile of it
};

struct HelpRequest {};
struct VersionRequest {};

// A one-line reason; the usage follows it on standard error.
struct UsageError {
    QString reason;
};

using Invocation = std::variant<WindowRequest, CensusRequest, RecolorRequest, RecipeRequest, HelpRequest, VersionRequest, UsageError>;

// Reads the arguments after the program name.
Invocation parseCommandLine(const QStringList& arguments);

// The synopsis and the options, as --help prints them.
QString usageText();

// "tintora 0.1.0"
QString versionText();

// What is said of an argument whose bytes are not UTF-8, as Qt has read it.
QString notTextText(const QString& argument);

}  // namespace tintora
