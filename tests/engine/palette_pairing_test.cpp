/*
 * Checks that two palettes become conversion rules by position, entry against entry. Good pairs
 * must give the whole rule list in order. Refused pairs must give the whole fault, so its other
 * fields have to hold their defaults.
 */
#include "engine/palette_pairing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintora {
namespace {

using Rules = std::vector<ConversionRule>;

const ColorValue A = makeColor(10, 0, 0);
const ColorValue B = makeColor(20, 0, 0);
const ColorValue C = makeColor(30, 0, 0);
const ColorValue D = makeColor(40, 0, 0);

struct PairCase {
    const char* name;
    Palette from;
    Palette to;
    Rules rules;
};

TEST(PairPalettes, PairsEntriesInOrderLeavingOutColorsThatStay)
{
    // In the third case A meets D, B meets B and C meets A, so the middle pair drops out and two
    // rules remain.
    const PairCase cases[] = {
        {"empty", {}, {}, {}},
        {"one for one", {A, B}, {C, D}, {{A, C}, {B, D}}},
        {"a color that stays gives no rule", {A, B, C}, {D, B, A}, {{A, D}, {C, A}}},
        {"a swap", {A, B}, {B, A}, {{A, B}, {B, A}}},
        {"a pairing repeated gives one rule", {A, B, A}, {C, D, C}, {{A, C}, {B, D}}},
        {"a color that stays, repeated", {A, A}, {A, A}, {}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PairingResult paired = pairPalettes(c.from, c.to);
        ASSERT_TRUE(paired);
        EXPECT_EQ(*paired, c.rules);
    }
}

TEST(PairPalettes, RefusesDifferentCountsAndAColorPairedTwice)
{
    const PairingResult counts = pairPalettes({A, B, C}, {A, B});
    ASSERT_FALSE(counts);
    EXPECT_EQ(counts.fault(), (PairingFault{.kind = PairingFaultKind::CountsDiffer, .fromCount = 3, .toCount = 2}));

    // Entry 1 keeps A, entry 3 would make it D: both are pairings of A.
    const PairingResult twice = pairPalettes({A, B, A}, {A, C, D});
    ASSERT_FALSE(twice);
    // Entries count from 1. A kept as A gives no rule but still counts as a pairing, so looking
    // only through the rules made so far would miss this conflict.
    EXPECT_EQ(twice.fault(), (PairingFault{.kind = PairingFaultKind::TwoNewColors, .color = A, .firstEntry = 1,
                                           .secondEntry = 3, .firstNew = A, .secondNew = D}));
}

}  // namespace
}  // namespace tintora
