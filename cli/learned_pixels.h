#pragma once
// A picture's pixels as learning a recipe sees them: the colors recoloring compares, and each alpha.

#include "engine/learned_recipe.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tintora {

struct LearnedPixels {
    int width = 0;
    int height = 0;
    std::vector<ColorValue> colors;
    std::vector<std::uint8_t> alpha;  // empty for a picture without alpha

    PixelRows rows() const { return {width, height, colors, alpha}; }
};

// The colors of the picture as `recolor` compares them, with their alpha, row after row.
LearnedPixels learnedPixels(const QImage& picture);

}  // namespace tintora
