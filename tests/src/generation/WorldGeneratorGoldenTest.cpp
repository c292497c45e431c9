// The world a seed gives, pinned: a digest of every region after every stage,
// generated in the loading scene's order, so that a change names the seed,
// region and stage it first shows in. The same digests must come out when
// the world is saved, closed and opened again between every two calls.

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <tuple>

#include "orvane/Log.h"
#include "src/generation/GenerationFixture.h"

namespace {

struct Golden {
  std::int32_t seed;
  std::int32_t rx;
  // 1 to 15: the region right after that stage; 16: the region once all four
  // start regions are done (objects placed from a neighbour included).
  std::int32_t stage;
  std::uint64_t digest;
};

// clang-format off
const Golden kGolden[] = {
#include "WorldGeneratorGolden.inc"
};
// clang-format on

using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

class WorldGeneratorGoldenTest : public GenerationTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  // Digests of one seed's start, stage by stage.
  std::map<Key, std::uint64_t> run(std::int32_t seed, bool reloadBetweenCalls) {
    std::map<Key, std::uint64_t> digests;
    name_ = "golden" + std::to_string(seed);
    makeWorld(seed, name_);
    generateStart([&](std::int32_t rx, std::int32_t stageBefore) {
      Region& r = region(rx);
      if (fixture::stageOf(r.genStage) > stageBefore && stageBefore <= 15) {
        digests[{seed, rx, stageBefore}] = fixture::regionDigest(*world, rx);
      }
      if (reloadBetweenCalls) reload();
    });
    // Looking a region up loads it (with all its chunks) after a reopening;
    // the chunk holding region −2's first columns is region −3's.
    for (std::int32_t rx = -3; rx <= 2; ++rx) region(rx);
    for (std::int32_t rx = -2; rx <= 1; ++rx) digests[{seed, rx, 16}] = fixture::regionDigest(*world, rx);
    return digests;
  }

  std::string name_;

  void reload() {
    world->saveAll();
    world->close();
    World::currentGame.reset();
    std::shared_ptr<World> opened;
    World::fromSave(
        name_, [&](std::shared_ptr<World> w) { opened = std::move(w); }, [] {});
    ASSERT_TRUE(opened);
    world = opened;
    World::currentGame = world;
  }

  void compare(const std::map<Key, std::uint64_t>& digests, std::int32_t seed) {
    std::size_t checked = 0;
    for (const Golden& g : kGolden) {
      if (g.seed != seed) continue;
      auto found = digests.find({g.seed, g.rx, g.stage});
      ASSERT_NE(found, digests.end()) << "seed " << g.seed << " region " << g.rx << " stage " << g.stage;
      ++checked;
      EXPECT_EQ(found->second, g.digest) << "seed " << g.seed << ", region " << g.rx << ", after stage " << g.stage;
    }
    EXPECT_EQ(checked, digests.size()) << "the table lacks digests of seed " << seed;
  }

  // With STONEWICK_PRINT_GOLDEN set, the digests are printed as table lines.
  static void print(const std::map<Key, std::uint64_t>& digests) {
    if (!std::getenv("STONEWICK_PRINT_GOLDEN")) return;
    for (const auto& [key, digest] : digests) {
      std::cout << "{" << std::get<0>(key) << ", " << std::get<1>(key) << ", " << std::get<2>(key) << ", 0x" << std::hex
                << digest << std::dec << "ULL},\n";
    }
  }
};

}  // namespace

TEST_P(WorldGeneratorGoldenTest, StageDigestsInTheLoadingOrder) {
  auto digests = run(GetParam(), false);
  print(digests);
  compare(digests, GetParam());
}

TEST_P(WorldGeneratorGoldenTest, SameDigestsWhenSavedAndReopenedBetweenCalls) {
  compare(run(GetParam(), true), GetParam());
}

// Every read and every column height the stages take from their cache is
// checked against the world's own answer along a whole start.
TEST_P(WorldGeneratorGoldenTest, CachedReadsAgreeWithTheWorld) {
  GenerationWorld::verify = true;
  orvane::LogCapture log;
  compare(run(GetParam(), false), GetParam());
  EXPECT_FALSE(log.contains("Error at")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WorldGeneratorGoldenTest, ::testing::Values(0, 1, 20231),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });
