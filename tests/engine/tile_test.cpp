/*
 * Checks how tile pixels are stored and how a tile is repeated over a larger block. Since
 * paintTileBlock needs no more of a target than setPixel, the tests hand it a real block, an
 * oversized target and one that only logs. Together they cover which color lands where, what stays
 * untouched, and the exact order of the writes across two targets.
 */
#include "engine/tile.h"
#include "tile_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tintora {
namespace {

// Every tile pixel gets its own color, so any block pixel names the tile pixel it copies.
Tile numberedTile()
{
    // Colors run from 1000 to 2023, one for each slot.
    Tile tile;
    for (int s = 0; s < TilePixels; ++s) {
        tile.colors[s] = 1000 + s;
    }
    return tile;
}

TEST(Tile, SlotsRunColumnByColumn)
{
    struct Case {
        int x, y, slot;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{0, 31, 31}, Case{1, 0, 32}, Case{31, 31, 1023}}) {
        EXPECT_EQ(Tile::slotOf(c.x, c.y), c.slot) << c.x << ", " << c.y;
    }
    Tile tile;
    // Slot 32 * 1 + 6 = 38; with x and y exchanged it would be 193.
    tile.at(1, 6) = 77;
    EXPECT_EQ(tile.colors[38], 77);
}

TEST(PaintTileBlock, EveryBlockPixelCopiesItsTilePixel)
{
    const Tile tile = numberedTile();
    // A block holds 256 * 256 = 65,536 colors, so it is kept on the heap.
    auto block = std::make_unique<TileBlock>();
    paintTileBlock(tile, *block);

    struct Case {
        int bx, by, x, y;
    };
    // Block pixel (33, 70) copies tile pixel (1, 6), the remainders after division by 32.
    const Case cases[] = {{0, 0, 0, 0},       {32, 0, 0, 0},    {0, 32, 0, 0}, {224, 224, 0, 0},
                          {255, 255, 31, 31}, {33, 70, 1, 6},   {31, 0, 31, 0}, {200, 13, 8, 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(block->at(c.bx, c.by), tile.at(c.x, c.y)) << c.bx << ", " << c.by;
    }
    for (int bx = 0; bx < BlockSize; ++bx) {
        for (int by = 0; by < BlockSize; ++by) {
            ASSERT_EQ(block->at(bx, by), tile.at(bx % TileSize, by % TileSize)) << bx << ", " << by;
        }
    }
}

TEST(PaintTileBlock, OneColorTileFillsTheWholeBlock)
{
    auto block = std::make_unique<TileBlock>();
    // Filled with another color first, so that a pixel the painting skips is noticed.
    block->pixels.fill(5);
    paintTileBlock(test::tileOfOneColor(GreyBackground), *block);
    for (ColorValue pixel : block->pixels) {
        ASSERT_EQ(pixel, GreyBackground);
    }
}

// A target wider and taller than a block, to see what the painting leaves alone.
struct LargeTarget {
    static constexpr int Width = 300;
    static constexpr int Height = 280;
    // The value -7 marks a pixel not painted; the test paints with 42.
    std::vector<ColorValue> pixels = std::vector<ColorValue>(Width * Height, -7);

    ColorValue at(int x, int y) const { return pixels[Width * y + x]; }
    void setPixel(int x, int y, ColorValue c) { pixels[Width * y + x] = c; }
};

TEST(PaintTileBlock, PixelsPastTheBlockKeepTheirColors)
{
    LargeTarget target;
    paintTileBlock(test::tileOfOneColor(42), target);
    for (int x = 0; x < LargeTarget::Width; ++x) {
        for (int y = 0; y < LargeTarget::Height; ++y) {
            const bool inBlock = x < BlockSize && y < BlockSize;
            ASSERT_EQ(target.at(x, y), inBlock ? 42 : -7) << x << ", " << y;
        }
    }
}

// One setPixel call as logged; the defaulted comparison lets EXPECT_EQ check target, place and
// color at once.
struct Write {
    int target, x, y;
    ColorValue color;
    friend bool operator==(const Write&, const Write&) = default;
};

// Logs every write into a log shared between targets; it offers nothing to read.
struct RecordingTarget {
    int id;
    // Not owned: the test keeps the log and must outlive the target. Sharing it is what shows the
    // order between targets.
    std::vector<Write>* log;
    void setPixel(int x, int y, ColorValue c) { log->push_back({id, x, y, c}); }
};

// GoogleTest finds this by the argument's namespace and uses it to print a Write when a check
// fails.
void PrintTo(const Write& w, std::ostream* os)
{
    *os << "target " << w.target << " (" << w.x << ", " << w.y << ") = " << w.color;
}

TEST(PaintTileBlock, WritesEachBlockPixelToTheTargetsInTurn)
{
    const Tile tile = numberedTile();
    std::vector<Write> log;
    RecordingTarget first{0, &log};
    RecordingTarget second{1, &log};
    paintTileBlock(tile, first, second);

    ASSERT_EQ(log.size(), 2u * BlockSize * BlockSize);
    // Tile pixel (0, 0): copies (k, m) with m inner, each to the first target then the second.
    const ColorValue c00 = tile.at(0, 0);
    // Each tile pixel takes 128 writes: 8 * 8 copies to two targets. Copy (k, m) for target t
    // stands at 2 * (8 * k + m) + t, so entry 16 is k = 1, m = 0, and entry 127 is the last copy
    // in the second target.
    EXPECT_EQ(log[0], (Write{0, 0, 0, c00}));
    EXPECT_EQ(log[1], (Write{1, 0, 0, c00}));
    EXPECT_EQ(log[2], (Write{0, 0, 32, c00}));
    EXPECT_EQ(log[3], (Write{1, 0, 32, c00}));
    EXPECT_EQ(log[16], (Write{0, 32, 0, c00}));
    EXPECT_EQ(log[127], (Write{1, 224, 224, c00}));
    // Next comes tile pixel (0, 1), then the column goes on before (1, 0).
    EXPECT_EQ(log[128], (Write{0, 0, 1, tile.at(0, 1)}));
    // Tile pixel (1, 6) has slot 38, so its writes start at 128 * 38 = 4864.
    const std::size_t startOf16 = 2 * 64 * Tile::slotOf(1, 6);
    EXPECT_EQ(log[startOf16], (Write{0, 1, 6, tile.at(1, 6)}));
    // Offset 21 = 2 * (8 * 1 + 2) + 1 is copy (1, 2) in the second target: x = 1 + 32 and y = 6 +
    // 64.
    EXPECT_EQ(log[startOf16 + 21], (Write{1, 33, 70, tile.at(1, 6)}));
    EXPECT_EQ(log.back(), (Write{1, 255, 255, tile.at(31, 31)}));
}

}  // namespace
}  // namespace tintora
