#pragma once
// Reading and writing recipe files; the text itself is the engine's.

#include "engine/conversion.h"
#include "engine/recipe.h"
#include "engine/result.h"
#include "pictures/picture_fault.h"

#include <QString>

#include <span>
#include <string_view>
#include <vector>

namespace tintora {

// As on the command line: far beyond any recipe made by hand, and a stray huge file stays out
// of memory. Nothing writes a recipe past it.
inline constexpr qint64 MaxRecipeFileBytes = qint64{1} << 20;

enum class RecipeFileFaultKind {
    NoName,          // no file name was given
    Missing,         // no such file
    Unreachable,     // target: why the file could not be had (a loop of links, a folder that may not be entered, changed while read)
    NotRegularFile,  // a folder, a pipe, a device
    TooLarge,        // far bigger than any recipe
    OpenFailed,      // detail: the system's reason
    ReadFailed,      // detail: the system's reason
    BadText,         // recipe: the line and why
    WriteFailed,     // detail: the system's reason
    Refused,         // target: why nothing may be saved under the name
};

struct RecipeFileFault {
    RecipeFileFaultKind kind = RecipeFileFaultKind::NoName;
    QString name;          // the file name as given
    QString detail;        // see the kinds
    RecipeFault recipe{};  // BadText only
    PictureFault target{};  // Refused and Unreachable only
};

using RecipeLoad = Result<std::vector<ConversionRule>, RecipeFileFault>;
using RecipeSave = Result<void, RecipeFileFault>;

// Reads a recipe; one that cannot be read is refused whole, with the line and why. Never shows a message.
RecipeLoad loadRecipeFile(const QString& name);

// Writes the rules as a recipe atomically, each with its pixel count as a comment where one is
// given (recipeText); on failure an existing file is left untouched.
RecipeSave saveRecipeFile(std::span<const ConversionRule> rules, const QString& name,
                          std::span<const int> pixelCounts = {});
// The same for a recipe's text already made.
RecipeSave saveRecipeText(std::string_view text, const QString& name);

// "Cannot read the recipe "NAME": WHY" / "Cannot save "NAME": WHY".
QString recipeLoadFaultText(const RecipeFileFault& fault);
QString recipeSaveFaultText(const RecipeFileFault& fault);

}  // namespace tintora
