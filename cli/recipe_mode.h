#pragma once
// `tintora recipe`: a recipe made of two palettes, or learned from a picture before and after a recolor.

#include <QString>

#include <optional>

namespace tintora {

struct RecipeRequest {
    QString from;  // the FROM palette, or with `learn` the BEFORE picture
    QString to;    // the TO palette, or the AFTER picture
    bool learn = false;
    std::optional<QString> output;  // the recipe file; unset: standard output
};

// Writes the recipe to standard output or atomically to the output file, reporting on
// standard error. Returns the exit status: 0 when written, 1 when the recipe could not be
// written, 2 when no recipe can be made of the files (then nothing is written).
int runRecipe(const RecipeRequest& request);

}  // namespace tintora
