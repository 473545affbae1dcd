/*
 * Moves recipes between disk and the engine's parser and formatter, turning each failure it
 * detects into one finished sentence for the user. Loading goes from checks on the name and size
 * to a bounded read and then the parser, and the first failure ends it with no rules. Saving
 * formats the whole text before it opens the target, which is replaced only by the final commit.
 */
#include "platform/recipe_file.h"

#include "engine/recipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string_view>

namespace tintora {

namespace {

// As on the command line: far beyond any recipe, and a stray huge file stays out of memory.
constexpr qint64 MaxRecipeFileBytes = qint64{1} << 20;

QString shownName(const QString& name) { return QDir::toNativeSeparators(name); }

RecipeLoad readFailure(const QString& name, const QString& why)
{
    // Both texts go into one arg call, so a "%2" inside the file name stays as it is; chained
    // calls would replace it.
    return {{}, QStringLiteral("Cannot read the recipe \"%1\": %2").arg(shownName(name), why)};
}

QString saveFailure(const QString& name, const QString& why)
{
    return QStringLiteral("Cannot save \"%1\": %2").arg(shownName(name), why);
}

}  // namespace

RecipeLoad loadRecipeFile(const QString& name)
{
    const QFileInfo info(name);
    if (name.isEmpty() || !info.exists()) {
        return readFailure(name, QStringLiteral("no such file."));
    }
    // A pipe or a device would keep the window waiting for a writer that may never come.
    if (!info.isFile()) {
        return readFailure(name, QStringLiteral("it is not a file."));
    }
    if (info.size() > MaxRecipeFileBytes) {
        return readFailure(name, QStringLiteral("it is too large to be a recipe (over 1 MiB)."));
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return readFailure(name, QStringLiteral("it cannot be opened (%1).").arg(file.errorString()));
    }
    // Asking for one byte more than the limit exposes a file that has grown since the check above:
    // at most 1,048,577 bytes are read, and that many are refused below, while exactly 1,048,576
    // pass.
    const QByteArray bytes = file.read(std::min(file.size(), MaxRecipeFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return readFailure(name, QStringLiteral("it cannot be read (%1).").arg(file.errorString()));
    }
    if (bytes.size() > MaxRecipeFileBytes) {
        return readFailure(name, QStringLiteral("it is too large to be a recipe (over 1 MiB)."));
    }
    RecipeRead read = readRecipe(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read) {
        return readFailure(name, QString::fromStdString(recipeFaultText(read.fault())) + QLatin1Char('.'));
    }
    return {std::move(read).value(), QString()};
}

QString saveRecipeFile(std::span<const ConversionRule> rules, const QString& name)
{
    if (name.isEmpty()) {
        return QStringLiteral("No file name was given.");
    }
    const std::string text = recipeText(rules);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return saveFailure(name, QStringLiteral("it cannot be written (%1).").arg(file.errorString()));
    }
    // The count is compared before commit runs, so a short write never replaces the target; an
    // uncommitted QSaveFile discards what it wrote.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit()) {
        return saveFailure(name, QStringLiteral("it cannot be written (%1).").arg(file.errorString()));
    }
    return QString();
}

}  // namespace tintora
