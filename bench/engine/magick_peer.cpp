/*
 * Does the census and the color replacement with Magick++ but takes and returns the engine's
 * types, so that both sides can be compared with == and timed alike. Tiles become images in
 * imageOfTile and come back through tileOfImage, with colors scaled between 8-bit components and
 * quanta. magickRules translates the rules once, ahead of magickConvert, so the translation can
 * stay outside a timed loop.
 */
#include "magick_peer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tintora::bench {
namespace {

ColorValue colorValueOf(const Magick::Color& color)
{
    return makeColor(MagickCore::ScaleQuantumToChar(color.redQuantum()),
                     MagickCore::ScaleQuantumToChar(color.greenQuantum()),
                     MagickCore::ScaleQuantumToChar(color.blueQuantum()));
}

Magick::Quantum quantumOf(int component)
{
    using MagickCore::Quantum;  // QuantumRange names it unqualified
    // The factor maps 255 to the full range: with 16-bit quanta it is 65535 / 255 = 257, so 1
    // becomes 257, which ScaleQuantumToChar turns back into 1.
    return static_cast<Quantum>(component * (QuantumRange / 255));
}

Magick::Color magickColorOf(ColorValue value)
{
    const ColorComponents c = splitColor(value);
    return Magick::Color(quantumOf(c.red), quantumOf(c.green), quantumOf(c.blue));
}

// Equal counts put the higher color value first. The order must match the engine's, because the
// censuses are compared row by row.
bool comesFirst(const CensusRow& a, const CensusRow& b)
{
    return a.pixelCount != b.pixelCount ? a.pixelCount > b.pixelCount : a.color > b.color;
}

}  // namespace

Magick::Image imageOfTile(const Tile& tile)
{
    std::array<unsigned char, TilePixels * 3> rgb{};
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            const ColorComponents c = splitColor(tile.at(x, y));
            // Magick++ expects the pixels row by row, whichever way the loops run: x = 1, y = 2
            // starts at byte 3 * (32 * 2 + 1) = 195.
            unsigned char* p = &rgb[3 * (TileSize * y + x)];
            p[0] = static_cast<unsigned char>(c.red);
            p[1] = static_cast<unsigned char>(c.green);
            p[2] = static_cast<unsigned char>(c.blue);
        }
    }
    return Magick::Image(TileSize, TileSize, "RGB", Magick::CharPixel, rgb.data());
}

Tile tileOfImage(const Magick::Image& image)
{
    const Magick::PixelPacket* pixels = image.getConstPixels(0, 0, TileSize, TileSize);
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            const Magick::PixelPacket& p = pixels[TileSize * y + x];
            tile.at(x, y) = makeColor(MagickCore::ScaleQuantumToChar(p.red), MagickCore::ScaleQuantumToChar(p.green),
                                      MagickCore::ScaleQuantumToChar(p.blue));
        }
    }
    return tile;
}

ColorCensus magickColorCensus(const Magick::Image& image)
{
    std::vector<std::pair<Magick::Color, std::size_t>> histogram;
    Magick::colorHistogram(&histogram, image);

    std::vector<CensusRow> runs;
    runs.reserve(histogram.size());
    for (const auto& [color, count] : histogram) {
        runs.push_back({colorValueOf(color), static_cast<int>(count)});
    }
    // An image with fewer colors than rows shown is sorted whole; otherwise only the rows that are
    // kept get sorted.
    const auto shownEnd = runs.begin() + std::min<std::ptrdiff_t>(CensusRowsShown, std::ssize(runs));
    std::partial_sort(runs.begin(), shownEnd, runs.end(), comesFirst);

    ColorCensus census;
    census.rows.assign(runs.begin(), shownEnd);
    for (const CensusRow& row : census.rows) {
        census.shownCount += row.pixelCount;
    }
    // Counts on an image of exactly one tile. For twelveColorTile the rows hold 1004 pixels, which
    // leaves 20.
    census.otherCount = TilePixels - census.shownCount;
    return census;
}

std::vector<MagickRule> magickRules(std::span<const ConversionRule> rules)
{
    std::vector<MagickRule> result;
    for (const ConversionRule& rule : rules) {
        result.emplace_back(magickColorOf(rule.oldColor), magickColorOf(rule.newColor));
    }
    return result;
}

Magick::Image magickConvert(const Magick::Image& image, const std::vector<MagickRule>& rules)
{
    // Copies share pixels until one is written to, so the caller's image keeps its colors and can
    // be converted again.
    Magick::Image result = image;
    for (const auto& [oldColor, newColor] : rules) {
        result.opaque(oldColor, newColor);
    }
    return result;
}

}  // namespace tintora::bench
