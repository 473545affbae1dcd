#pragma once
// The road a file takes through `tintora recolor`: its palette or color tables patched where it
// has them, or else its picture decoded, recolored and encoded. Whatever would be written must
// show exactly the recolored pixels. Shared by the fuzz target and the test of its kept finds.

#include "cli/picture_colors.h"
#include "cli/picture_output.h"
#include "pictures/picture_file.h"
#include "pictures/picture_read_back.h"
#include "tests/fuzz/fuzz_rules.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

namespace tintora::fuzz {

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
        expected = withHiddenColorsOf(std::move(expected), raw->view(), patched->bytes);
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
