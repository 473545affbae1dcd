#pragma once
// The road a file takes through `tintora recolor`: its palette or color tables patched where it
// has them, or else its picture decoded, recolored and encoded. Whatever would be written must
// show exactly the recolored pixels. Shared by the fuzz target and the test of its kept finds.

#include "cli/picture_colors.h"
#include "cli/picture_output.h"
#include "pictures/picture_file.h"
#include "pictures/picture_read_back.h"

#include <QString>

#include <cstdint>
#include <limits>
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

// Empty when every step held; otherwise what went wrong. A picture of more than `maxPixels`
// is left alone once decoded.
inline QString followRecolorPath(const QString& input,
                                 std::int64_t maxPixels = std::numeric_limits<std::int64_t>::max())
{
    const auto raw = readPictureBytes(input, MaxPictureFileBytes);
    if (!raw) {
        return {};
    }
    const StoredLoad stored = decodeWholePicture(input, raw->array());
    if (stored && std::int64_t{stored->picture.width()} * stored->picture.height() > maxPixels) {
        return {};
    }
    const std::vector<ConversionRule> rules =
        stored ? rulesForPicture(recolorablePicture(stored->picture))
               : std::vector<ConversionRule>{{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}};
    if (const std::optional<PatchedFile> patched = palettePatched(raw->view(), rules); patched && stored) {
        QImage expected = recolorablePicture(stored->picture);
        recolorPicture(expected, rules);
        if (!samePixels(pictureInBytes(patched->bytes), expected)) {
            return QStringLiteral("the patched palette shows other pixels than the recolored picture");
        }
    }
    if (!stored) {
        return {};
    }
    const PictureOutput output = pictureOutputFor(input, stored->format);
    const RecoloredFile recolored = recolorDecoded(raw->view(), *stored, output, output.fileName, rules);
    if (recolored.bytes && !samePixels(pictureInBytes(*recolored.bytes), recolored.expected)) {
        return QStringLiteral("the recolored file shows other pixels than it was meant to");
    }
    return {};
}

}  // namespace tintora::fuzz
