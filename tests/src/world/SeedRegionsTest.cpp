// What making regions from the seed leaves behind: a text handed over is the
// caller's alone, and a walk lets go of what its next regions do not need.
// That every cell made is a new world's is RegionMissingChunksTest's.

#include "world/SeedRegions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/app/LanguageFixture.h"

namespace {

// Region after region far out, on either side, as a player walking out
// over damaged files asks for them: what the walk holds stays what it held
// after the first, however far it goes.
TEST(SeedRegionsTest, RegionAfterRegionHoldsNoMoreThanTheFirst) {
  fixture::loadEnglish();
  for (const std::int32_t step : {1, -1}) {
    SCOPED_TRACE(step > 0 ? "to the right" : "to the left");
    SeedRegions regions(4242);
    ASSERT_FALSE(regions.fileOf(5 * step).empty());
    const std::size_t first = regions.regionsHeld();
    EXPECT_GT(first, 0u);
    for (std::int32_t rx = 6; rx <= 9; ++rx) {
      ASSERT_FALSE(regions.fileOf(rx * step).empty());
      EXPECT_EQ(regions.regionsHeld(), first) << "after region " << rx * step;
    }
  }
}

}  // namespace
