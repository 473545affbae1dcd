#pragma once
// A recipe made of two palettes, entry paired with entry.

#include "conversion.h"
#include "palette.h"
#include "result.h"

#include <cstddef>
#include <vector>

namespace tintora {

enum class PairingFaultKind {
    CountsDiffer,  // the palettes have different numbers of entries
    TwoNewColors,  // one old color is paired with two different new colors
};

struct PairingFault {
    PairingFaultKind kind = PairingFaultKind::CountsDiffer;
    std::size_t fromCount = 0;  // CountsDiffer
    std::size_t toCount = 0;
    ColorValue color = 0;       // TwoNewColors: the old color, its two entries (from 1) and their new colors
    std::size_t firstEntry = 0;
    std::size_t secondEntry = 0;
    ColorValue firstNew = 0;
    ColorValue secondNew = 0;
    friend bool operator==(const PairingFault&, const PairingFault&) = default;
};

using PairingResult = Result<std::vector<ConversionRule>, PairingFault>;

// One rule an entry, in entry order; an entry that keeps its color, or repeats an earlier
// pairing, gives none.
PairingResult pairPalettes(const Palette& from, const Palette& to);

}  // namespace tintora
