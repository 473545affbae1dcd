#pragma once
// The 32x32 tile and its 8x8 block.

#include "color.h"

#include <array>

namespace tintora {

inline constexpr int TileSize = 32;
inline constexpr int TilePixels = TileSize * TileSize;
inline constexpr int BlockCopies = 8;
inline constexpr int BlockSize = TileSize * BlockCopies;

// 1,024 colors held column by column: pixel (x, y) is slot 32 * x + y.
struct Tile {
    std::array<ColorValue, TilePixels> colors{};  // not "slots": that is a Qt keyword macro

    static constexpr int slotOf(int x, int y) { return TileSize * x + y; }
    ColorValue& at(int x, int y) { return colors[slotOf(x, y)]; }
    ColorValue at(int x, int y) const { return colors[slotOf(x, y)]; }

    friend bool operator==(const Tile&, const Tile&) = default;
};

// A plain 256x256 grid of colors, one kind of pixel target for paintTileBlock.
struct TileBlock {
    std::array<ColorValue, BlockSize * BlockSize> pixels{};

    ColorValue at(int x, int y) const { return pixels[BlockSize * y + x]; }
    void setPixel(int x, int y, ColorValue color) { pixels[BlockSize * y + x] = color; }
};

// Writes the tile's 8x8 block into every target, each block pixel to the targets in order.
// Targets are only written, never read or cleared, so pixels past 256x256 keep their colors.
template <typename... Targets>
void paintTileBlock(const Tile& tile, Targets&... targets)
{
    static_assert(sizeof...(Targets) > 0, "paintTileBlock needs at least one target");
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            const ColorValue c = tile.at(x, y);
            for (int k = 0; k < BlockCopies; ++k) {
                for (int m = 0; m < BlockCopies; ++m) {
                    (targets.setPixel(TileSize * k + x, TileSize * m + y, c), ...);
                }
            }
        }
    }
}

}  // namespace tintora
