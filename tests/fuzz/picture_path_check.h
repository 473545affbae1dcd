#pragma once
// The whole road one picture file takes: load, top-left tile, census, conversion, saved BMP,
// and the saved file read back. Shared by the fuzz target and the test of its kept finds.

#include "engine/census.h"
#include "engine/conversion.h"
#include "platform/picture_file.h"
#include "platform/qt_color.h"

#include <QImage>
#include <QString>

#include <vector>

namespace tintora::fuzz {

struct PicturePathResult {
    QString loadError;  // the load's error; empty when it gave a picture
    QString fault;      // empty when every step held
};

inline Tile topLeftTile(const QImage& picture)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            const bool inside = x < picture.width() && y < picture.height();
            tile.at(x, y) = inside ? fromQRgb(picture.pixel(x, y)) : GreyBackground;
        }
    }
    return tile;
}

inline QImage tileImage(const Tile& tile)
{
    QImage image(TileSize, TileSize, QImage::Format_RGB32);
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            image.setPixel(x, y, toQRgb(tile.at(x, y)));
        }
    }
    return image;
}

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

inline QString checkLoadError(const PictureLoad& load)
{
    if (!load.picture.isNull()) {
        return QStringLiteral("an error came with a picture: ") + load.error;
    }
    if (!load.error.startsWith(QStringLiteral("Cannot load \""))) {
        return QStringLiteral("the error names no file: ") + load.error;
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
    if (!loaded.ok()) {
        return {loaded.error, checkLoadError(loaded)};
    }
    if (QString fault = checkPicture(loaded.picture); !fault.isEmpty()) {
        return {{}, fault};
    }
    const Tile tile = topLeftTile(loaded.picture);
    const ColorCensus census = takeColorCensus(tile);
    if (census.shownCount + census.otherCount != TilePixels) {
        return {{}, QStringLiteral("the census does not add up to the tile")};
    }
    const Tile converted = convertTile(tile, rulesFor(census));
    if (const QString error = savePictureFile(tileImage(converted), output); !error.isEmpty()) {
        return {{}, QStringLiteral("the save failed: ") + error};
    }
    const PictureLoad back = loadPictureFile(output);
    if (!back.ok()) {
        return {{}, QStringLiteral("the saved tile does not load: ") + back.error};
    }
    if (back.picture.size() != QSize(TileSize, TileSize) || !(topLeftTile(back.picture) == converted)) {
        return {{}, QStringLiteral("the saved tile reads back different")};
    }
    return {{}, {}};
}

}  // namespace tintora::fuzz
