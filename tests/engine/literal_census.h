#pragma once
// The census taken step by step as described, bubble sorts included: the oracle for
// takeColorCensus and the slow peer in its benchmark.

#include "engine/census.h"

namespace tintora::test {

ColorCensus literalColorCensus(const Tile& tile);

}  // namespace tintora::test
