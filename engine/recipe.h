#pragma once
// Recipes: conversion rules kept as text, "tintora-recipe 1" then one `R,G,B -> R,G,B` a line,
// each perhaps followed by a `#` comment.

#include "conversion.h"
#include "result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tintora {

inline constexpr int RecipeVersion = 1;

// Why a recipe was refused: the 1-based line and the reason, e.g. line 3, "expected R,G,B -> R,G,B".
struct RecipeFault {
    int line = 0;
    std::string reason;
    friend bool operator==(const RecipeFault&, const RecipeFault&) = default;
};

// "line 3: expected R,G,B -> R,G,B"
std::string recipeFaultText(const RecipeFault& fault);

using RecipeRead = Result<std::vector<ConversionRule>, RecipeFault>;

// The rules in file order, or the first fault; a recipe with any fault is refused whole.
RecipeRead readRecipe(std::string_view text);

// "R,G,B", a color as a rule writes it.
std::string recipeColorText(ColorValue color);

// The header and one line per rule, in order; readRecipe gives the same rules back. Rule i with
// a pixel count ends in it as a comment: "0,0,0 -> 1,2,3  # 112 pixels".
std::string recipeText(std::span<const ConversionRule> rules, std::span<const int> pixelCounts = {});

}  // namespace tintora
