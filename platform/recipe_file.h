#pragma once
// Reading and writing recipe files; the text itself is the engine's.

#include "engine/conversion.h"

#include <QString>

#include <span>
#include <vector>

namespace tintora {

struct RecipeLoad {
    std::vector<ConversionRule> rules;  // in file order; empty when error is set
    QString error;  // names the file and says why, e.g. "... \"warm.tintora-recipe\": line 3: expected R,G,B -> R,G,B."
    bool ok() const { return error.isEmpty(); }
};

// Reads a recipe; one that cannot be read is refused whole, with the line and why. Never shows a message.
RecipeLoad loadRecipeFile(const QString& name);

// Writes the rules as a recipe atomically. Returns the empty text on success, else an error that
// names the file and says why; on failure an existing file is left untouched.
QString saveRecipeFile(std::span<const ConversionRule> rules, const QString& name);

}  // namespace tintora
