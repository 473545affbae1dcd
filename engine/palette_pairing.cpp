/*
 * Pairs two palettes of equal length by position, so that each entry's color becomes the one at
 * the same place in the other. entryOf holds the first entry of each old color; repeats are
 * checked against it and add no second rule.
 */
#include "engine/palette_pairing.h"

#include <unordered_map>

namespace tintora {

PairingResult pairPalettes(const Palette& from, const Palette& to)
{
    if (from.size() != to.size()) {
        return PairingFault{.kind = PairingFaultKind::CountsDiffer, .fromCount = from.size(), .toCount = to.size()};
    }
    std::unordered_map<ColorValue, std::size_t> entryOf;
    std::vector<ConversionRule> rules;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto [first, isNew] = entryOf.try_emplace(from[i], i);
        if (!isNew) {
            if (to[first->second] != to[i]) {
                // Entries are reported counting from 1, hence the + 1.
                return PairingFault{.kind = PairingFaultKind::TwoNewColors, .color = from[i], .firstEntry = first->second + 1,
                                    .secondEntry = i + 1, .firstNew = to[first->second], .secondNew = to[i]};
            }
            continue;
        }
        if (from[i] != to[i]) {
            rules.push_back({from[i], to[i]});
        }
    }
    return rules;
}

}  // namespace tintora
