#pragma once
// The whole road one picture file takes: load, top-left tile, census, conversion, saved BMP,
// and the saved file read back. Shared by the fuzz target and the test of its kept finds.

#include "engine/census.h"
#include "engine/conversion.h"
#include "pictures/picture_file.h"
#include "pictures/tile_picture.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace tintora::fuzz {

struct PicturePathResult {
    std::optional<PictureFault> loadFault;  // why the input gives no picture, if it does not
    QString fault;                          // empty when every step held
};

// Recolors the census colors in a fixed way, with a swap of the first two.
inline std::vector<ConversionRule> rulesFor(const ColorCensus& census)
{
    std::vector<ConversionRule> rules;
    for (const auto& row : census.rows) {
        rules.push_back({row.color, row.color ^ 0x00A5A5A5});
    }
    if (census.rows.size() >= 2) {
        rules[0].newColor = census.rows[1].color;
        rules[1].newColor = census.rows[0].color;
    }
    return rules;
}

inline QString checkLoadFault(const PictureFault& fault, const QString& input)
{
    if (fault.name != input) {
        return QStringLiteral("the fault names another file: ") + loadFaultText(fault);
    }
    return {};
}

inline QString checkPicture(const QImage& picture)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32) {
        return QStringLiteral("the picture is not a usable RGB32 image");
    }
    return {};
}

// Runs the road from `input`, writing the converted tile to `output`.
inline PicturePathResult followPicturePath(const QString& input, const QString& output)
{
    const PictureLoad loaded = loadPictureFile(input);
    if (!loaded) {
        return {loaded.fault(), checkLoadFault(loaded.fault(), input)};
    }
    if (QString fault = checkPicture(loaded.value()); !fault.isEmpty()) {
        return {{}, fault};
    }
    const Tile tile = topLeftTile(loaded.value());
    const ColorCensus census = takeColorCensus(tile);
    if (census.shownCount + census.otherCount != TilePixels) {
        return {{}, QStringLiteral("the census does not add up to the tile")};
    }
    const Tile converted = convertTile(tile, rulesFor(census));
    if (const PictureSave saved = savePictureFile(tilePicture(converted), output); !saved) {
        return {{}, QStringLiteral("the save failed: ") + saveFaultText(saved.fault())};
    }
    const PictureLoad back = loadPictureFile(output);
    if (!back) {
        return {{}, QStringLiteral("the saved tile does not load: ") + loadFaultText(back.fault())};
    }
    if (back->size() != QSize(TileSize, TileSize) || !(topLeftTile(*back) == converted)) {
        return {{}, QStringLiteral("the saved tile reads back different")};
    }
    return {{}, {}};
}

}  // namespace tintora::fuzz
