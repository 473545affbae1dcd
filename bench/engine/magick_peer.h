#pragma once
// The census and the conversion done with Magick++, as the peer the engine is measured against.

#include "engine/census.h"
#include "engine/conversion.h"

// Before Magick++.h, which otherwise includes <assert.h> first inside its own namespace.
#include <cassert>

#include <Magick++.h>

#include <span>
#include <utility>
#include <vector>

namespace tintora::bench {

using MagickRule = std::pair<Magick::Color, Magick::Color>;

Magick::Image imageOfTile(const Tile& tile);
Tile tileOfImage(const Magick::Image& image);

// The image's color histogram ordered by count, then color, both descending, cut to ten rows.
ColorCensus magickColorCensus(const Magick::Image& image);

std::vector<MagickRule> magickRules(std::span<const ConversionRule> rules);

// A copy of the image with each rule applied in turn as an exact (fuzz 0) opaque replacement.
Magick::Image magickConvert(const Magick::Image& image, const std::vector<MagickRule>& rules);

}  // namespace tintora::bench
