#pragma once
// The rules the picture fuzz targets recolor with, taken from each picture's own colors.

#include "cli/picture_colors.h"

#include <QImage>

#include <set>
#include <vector>

namespace tintora::fuzz {

// A few of the picture's own colors recolored, the first two swapped, so that rules meet pixels
// and palette entries; and black, which readers show where a file gives no color.
inline std::vector<ConversionRule> rulesForPicture(const QImage& recolorable)
{
    std::set<ColorValue> seen;
    std::vector<ConversionRule> rules;
    for (const ColorValue color : pictureColors(recolorable)) {
        if (rules.size() == 4) {
            break;
        }
        if (seen.insert(color).second) {
            rules.push_back({color, color ^ 0x00A5A5A5});
        }
    }
    if (rules.size() >= 2) {
        rules[0].newColor = rules[1].oldColor;
        rules[1].newColor = rules[0].oldColor;
    }
    if (const ColorValue black = makeColor(0, 0, 0); !seen.contains(black)) {
        rules.push_back({black, makeColor(90, 90, 90)});
    }
    return rules;
}

}  // namespace tintora::fuzz
