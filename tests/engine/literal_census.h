#pragma once
// The census taken the slow, obvious way, step by step: all 1,024 pixels bubble sorted by
// color, equal runs counted, the runs bubble sorted by count, cut to ten rows. The oracle
// for takeColorCensus and the slow peer in its benchmark.

#include "engine/census.h"

namespace tintora::test {

ColorCensus literalColorCensus(const Tile& tile);

}  // namespace tintora::test
