/*
 * Turns a tile into editable census rows and turns those rows back into conversion rules.
 * loadedModel builds the state; edits and applyRules then change only the rows, so the working
 * tile stays as it was until convertWorkingTile runs. That step rebuilds it from the loaded tile,
 * which keeps the rows' old colors and counts valid through repeated conversions.
 */
#include "engine/tile_model.h"

#include <algorithm>
#include <utility>

namespace tintora {
namespace {

// The colors a tile has, sorted, to look a color up.
std::vector<ColorValue> colorsOf(const Tile& tile)
{
    std::vector<ColorValue> colors(tile.colors.begin(), tile.colors.end());
    // Sorting puts equal colors side by side, which std::unique needs, and gives applyRules the
    // order its binary search needs.
    std::ranges::sort(colors);
    // std::unique, not the ranges one: Debian's clang 14, which builds the fuzz target, cannot
    // compile the subrange that one returns with GCC 12's library.
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    return colors;
}

}  // namespace

TileModel loadedModel(const Tile& tile)
{
    const ColorCensus census = takeColorCensus(tile);
    std::vector<ModelRow> rows;
    rows.reserve(census.rows.size());
    for (const CensusRow& counted : census.rows) {
        // checked is left at its default, true.
        rows.push_back({.oldColor = counted.color, .pixelCount = counted.pixelCount, .newColor = counted.color});
    }
    return {.loaded = tile,
            .working = tile,
            .rows = std::move(rows),
            .otherCount = census.otherCount,
            .totalCount = census.shownCount + census.otherCount};
}

std::vector<ConversionRule> checkedRules(const TileModel& model)
{
    std::vector<ConversionRule> rules;
    rules.reserve(model.rows.size());
    for (const ModelRow& row : model.rows) {
        if (row.checked) {
            rules.push_back({row.oldColor, row.newColor});
        }
    }
    return rules;
}

ChangingRules changingRules(const TileModel& model)
{
    ChangingRules changing;
    for (const ModelRow& row : model.rows) {
        // An unchecked row is left out even if its new color differs, so rules and pixelCounts
        // stay index for index alike.
        if (row.checked && row.newColor != row.oldColor) {
            changing.rules.push_back({row.oldColor, row.newColor});
            changing.pixelCounts.push_back(row.pixelCount);
        }
    }
    return changing;
}

void convertWorkingTile(TileModel& model)
{
    model.working = convertTile(model.loaded, checkedRules(model));
}

RulesApplied applyRules(TileModel& model, std::span<const ConversionRule> rules)
{
    RulesApplied applied;
    // Without rows the loaded tile may still be the zero-filled default, whose black would pass
    // for a tile color; the empty list makes every rule count as notInTile.
    const std::vector<ColorValue> tileColors = model.rows.empty() ? std::vector<ColorValue>{} : colorsOf(model.loaded);
    for (const ConversionRule& rule : rules) {
        const auto row = std::ranges::find(model.rows, rule.oldColor, [](const ModelRow& r) { return r.oldColor; });
        if (row != model.rows.end()) {
            row->newColor = rule.newColor;
            row->checked = true;
            const int changed = static_cast<int>(row - model.rows.begin());
            if (std::ranges::find(applied.changedRows, changed) == applied.changedRows.end()) {
                applied.changedRows.push_back(changed);
            }
            // Counts rules, not rows: two rules for one row's color add 2 here but one entry to
            // changedRows.
            ++applied.matchedRow;
        } else if (std::ranges::binary_search(tileColors, rule.oldColor)) {
            ++applied.outsideRows;
        } else {
            ++applied.notInTile;
        }
    }
    return applied;
}

}  // namespace tintora
