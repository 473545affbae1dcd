#pragma once
// The main window's state as plain data: the tile as loaded, its census rows as the user marks
// and recolors them, and the working tile that is shown and saved.

#include "census.h"
#include "conversion.h"
#include "tile.h"

#include <span>
#include <vector>

namespace tintora {

// One census row as the user edits it.
struct ModelRow {
    ColorValue oldColor = 0;  // the census color, as the old boxes spell it
    int pixelCount = 0;       // its pixels in the loaded tile
    ColorValue newColor = 0;  // what the row's new boxes spell
    bool checked = true;      // "Change Color?"
    friend bool operator==(const ModelRow&, const ModelRow&) = default;
};

struct TileModel {
    Tile loaded;                 // the tile as loaded; only a load writes it
    Tile working;                // what is shown as the single tile and saved: the loaded tile until converted
    std::vector<ModelRow> rows;  // the census rows, most used first; none before the first load
    int otherCount = 0;          // pixels of the colors that got no row
    int totalCount = 0;          // every pixel counted
    friend bool operator==(const TileModel&, const TileModel&) = default;
};

// A freshly loaded tile: its census rows, each checked and with its old color as its new one.
TileModel loadedModel(const Tile& tile);

// The checked rows as rules, in row order.
std::vector<ConversionRule> checkedRules(const TileModel& model);

// The checked rows whose new color differs from the old one, in row order, and the old color's
// pixel count of each.
struct ChangingRules {
    std::vector<ConversionRule> rules;
    std::vector<int> pixelCounts;
};
ChangingRules changingRules(const TileModel& model);

// Makes the working tile the loaded tile converted by the checked rows; a conversion never builds
// on an earlier one.
void convertWorkingTile(TileModel& model);

// What applying a recipe's rules to the rows did.
struct RulesApplied {
    int matchedRow = 0;      // rules whose old color is a row's: that row took the new color, checked
    int outsideRows = 0;     // rules for a color of the tile that got no row, so the window cannot convert it
    int notInTile = 0;       // rules for a color the tile does not have
    std::vector<int> changedRows;  // the rows given a new color, each once, in the order first given one
};

// Puts each rule's new color into the row of its old color and checks that row, in rule order,
// so that a later rule for the same color wins.
RulesApplied applyRules(TileModel& model, std::span<const ConversionRule> rules);

}  // namespace tintora
