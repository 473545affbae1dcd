#pragma once
// A picture file with only the bytes of its changed colors changed.

#include "engine/conversion.h"
#include "engine/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tintora {

struct PatchedFile {
    QByteArray bytes;         // the whole file, every byte outside the changed colors as it was
    int entriesChanged = 0;   // palette or color-table entries that took a new color
    std::int64_t pixels = 0;  // width x height, as the file's header gives them
};

// The patched file, or why this file cannot be patched so (then it takes the decoding way,
// which also gives the user's reason for a damaged file).
using FilePatch = Result<PatchedFile, QString>;

// The palette's colors after the rules, each compared as it was before; an entry marked
// transparent keeps its color, since no visible pixel shows it.
std::vector<ColorValue> recoloredEntries(std::span<const ColorValue> colors, const std::vector<bool>& transparent,
                                         std::span<const ConversionRule> rules);

}  // namespace tintora
