// The census and the conversion against the literal procedure and against Magick++.

#include "bench/median_reporter.h"
#include "engine/census.h"
#include "engine/conversion.h"
#include "literal_census.h"
#include "magick_peer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tintora;

// One census case, holding the same tile in both the engine's form and Magick++'s, so that the
// timed loops never pay for turning one into the other. The name becomes part of the benchmark
// names, which printRatio looks up by their exact text.
struct BenchTile {
    std::string name;
    Tile tile;
    Magick::Image image;
};

Tile oneColorTile()
{
    Tile tile;
    tile.colors.fill(GreyBackground);
    return tile;
}

Tile twelveColorTile()
{
    // The counts add up to 1024, so slot ends exactly at the tile's last pixel; a larger sum would
    // write past the array.
    const int counts[] = {300, 200, 150, 100, 80, 60, 40, 30, 24, 20, 12, 8};
    Tile tile;
    int slot = 0;
    for (int i = 0; i < 12; ++i) {
        for (int k = 0; k < counts[i]; ++k) {
            tile.colors[slot++] = makeColor(20 * i, 255 - 10 * i, 7 * i);
        }
    }
    // The fixed seed gives the same scatter on each run with the same standard library, so timings
    // stay comparable.
    std::shuffle(tile.colors.begin(), tile.colors.end(), std::mt19937(12));
    return tile;
}

Tile allDistinctTile()
{
    Tile tile;
    for (int s = 0; s < TilePixels; ++s) {
        // 16411 is odd and so shares no factor with 2^24, which keeps all 1024 products distinct
        // after the modulo. Only the last one wraps: 1023 * 16411 = 16788453 becomes 11237.
        tile.colors[s] = (s * 16411) % (1 << 24);
    }
    return tile;
}

// The ten most used colors of the tile, each to a color the tile does not hold.
std::vector<ConversionRule> tenRules(const Tile& tile)
{
    std::vector<ConversionRule> rules;
    for (const CensusRow& row : takeColorCensus(tile).rows) {
        // The blue part counts up from 3, so ten rows give (1, 2, 3) to (1, 2, 12). The reds of
        // twelveColorTile are multiples of 20, so no new color there is also an old one.
        rules.push_back({row.color, makeColor(1, 2, static_cast<int>(rules.size()) + 3)});
    }
    return rules;
}

// Runs before anything is timed, since a ratio between peers with different results would mean
// nothing. It goes on after a mismatch, so that one run names every census that differs.
bool peersAgree(const std::vector<BenchTile>& tiles, const Tile& convertSource,
                const std::vector<ConversionRule>& rules)
{
    bool agree = true;
    for (const BenchTile& t : tiles) {
        const ColorCensus census = takeColorCensus(t.tile);
        if (census != test::literalColorCensus(t.tile) || census != bench::magickColorCensus(t.image)) {
            std::fprintf(stderr, "the censuses of %s differ\n", t.name.c_str());
            agree = false;
        }
    }
    const Magick::Image converted = bench::magickConvert(bench::imageOfTile(convertSource), bench::magickRules(rules));
    if (convertTile(convertSource, rules) != bench::tileOfImage(converted)) {
        std::fprintf(stderr, "the conversions differ\n");
        agree = false;
    }
    return agree;
}

// The lambdas run only later, inside runBenchmarksForMedians, and hold t by reference, so the
// caller's tile must outlive that call.
void registerCensus(const BenchTile& t)
{
    benchmark::RegisterBenchmark(("census_" + t.name + "/engine").c_str(), [&t](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(takeColorCensus(t.tile));
        }
    });
    benchmark::RegisterBenchmark(("census_" + t.name + "/literal").c_str(), [&t](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(test::literalColorCensus(t.tile));
        }
    });
    benchmark::RegisterBenchmark(("census_" + t.name + "/magick").c_str(), [&t](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(bench::magickColorCensus(t.image));
        }
    });
}

// All four arguments are captured by reference and must live until the benchmarks have run. The
// rules for Magick++ arrive already translated, which keeps that work out of its time.
void registerConvert(const Tile& source, const Magick::Image& image, const std::vector<ConversionRule>& rules,
                     const std::vector<bench::MagickRule>& magickRules)
{
    benchmark::RegisterBenchmark("convert_10/engine", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(convertTile(source, rules));
        }
    });
    benchmark::RegisterBenchmark("convert_10/magick", [&](benchmark::State& state) {
        for (auto _ : state) {
            Magick::Image converted = bench::magickConvert(image, magickRules);
            // Asking for a pixel ties the result to something the compiler must keep.
            benchmark::DoNotOptimize(converted.getConstPixels(0, 0, 1, 1));
        }
    });
}

// Prints how many times longer the peer takes: medians of 50 and 2 give 25.0. A benchmark that was
// not run has no median, and its line is left out.
void printRatio(const std::map<std::string, double>& medians, const std::string& peer, const std::string& engine,
                const std::string& label)
{
    const auto p = medians.find(peer);
    const auto e = medians.find(engine);
    if (p != medians.end() && e != medians.end() && e->second > 0) {
        std::printf("ratio %s = %.1f\n", label.c_str(), p->second / e->second);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Magick++ has to be initialized before the first image is made, which happens in the loop
    // below.
    Magick::InitializeMagick(*argv);
    // The engine runs on one thread; so does the peer, which otherwise spends most of
    // a 32x32 job starting threads.
    Magick::ResourceLimits::thread(1);

    // Registered benchmarks keep references into this list, so it is filled once, here.
    std::vector<BenchTile> tiles;
    for (auto& [name, tile] : {std::pair{"1", oneColorTile()}, {"12", twelveColorTile()}, {"1024", allDistinctTile()}}) {
        tiles.push_back({name, tile, bench::imageOfTile(tile)});
    }
    // The twelve-color tile: ten rules leave its two rarest colors, 20 pixels together, unchanged,
    // so the conversion meets both matching and other pixels.
    const BenchTile& convertTileData = tiles[1];
    const std::vector<ConversionRule> rules = tenRules(convertTileData.tile);
    const std::vector<bench::MagickRule> magickRules = bench::magickRules(rules);
    if (!peersAgree(tiles, convertTileData.tile, rules)) {
        return 1;
    }

    for (const BenchTile& t : tiles) {
        registerCensus(t);
    }
    registerConvert(convertTileData.tile, convertTileData.image, rules, magickRules);

    const std::map<std::string, double> medians = runBenchmarksForMedians(argc, argv);
    printRatio(medians, "census_1024/literal", "census_1024/engine", "census_1024/literal");
    printRatio(medians, "census_1024/magick", "census_1024/engine", "census_1024/magick");
    printRatio(medians, "convert_10/magick", "convert_10/engine", "convert_10/magick");
    return 0;
}
