#pragma once
// A recipe learned from the same art before and after a recolor.

#include "conversion.h"
#include "result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tintora {

// A picture's pixels row after row, as recoloring sees them.
struct PixelRows {
    int width = 0;
    int height = 0;
    std::span<const ColorValue> colors;
    std::span<const std::uint8_t> alpha;  // one a pixel; empty when every pixel is opaque
};

enum class LearnFaultKind {
    SizesDiffer,    // the two pictures are not of one size
    TwoNewColors,   // one color became two; the color, both new colors and the first place of each
    AlphaChanged,   // a recipe keeps every pixel's alpha, but this pixel's changed; first: its place
};

struct PixelPlace {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPlace&, const PixelPlace&) = default;
};

struct LearnFault {
    LearnFaultKind kind = LearnFaultKind::SizesDiffer;
    ColorValue color = 0;
    ColorValue firstNew = 0;
    PixelPlace first{};
    ColorValue secondNew = 0;
    PixelPlace second{};
    friend bool operator==(const LearnFault&, const LearnFault&) = default;
};

using LearnResult = Result<std::vector<ConversionRule>, LearnFault>;

// The rules that turn `before` into `after`: one a changed color of a visible (alpha above 0)
// pixel of `before`, in the order of their first pixels, row after row.
LearnResult learnRecipe(const PixelRows& before, const PixelRows& after);

}  // namespace tintora
