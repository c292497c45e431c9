#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lighting/ChunkQuads.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/Log.h"
#include "src/world/WorldFixture.h"

namespace {

// An atlas that has every texture but those it is told it lacks: texture n
// of those asked for lies at (16 * n, 0); the mask "W" + m lies at (16 * m,
// 512).
class FakeAtlas : public ChunkTextureSource {
 public:
  bool hasTexture(std::string_view id) override { return !lacking.contains(std::string(id)); }
  orvane::Rectangle get(std::string_view id) override {
    std::string key(id);
    if (key.size() > 1 && key[0] == 'W' && key[1] >= '0' && key[1] <= '9') {
      return orvane::Rectangle(16 * std::stoi(key.substr(1)), 512, 16, 16);
    }
    auto [it, added] = places.emplace(key, places.size());
    return orvane::Rectangle(16.0 * static_cast<double>(it->second), 0, 16, 16);
  }
  std::set<std::string> lacking;
  std::map<std::string, std::size_t> places;
};

// A quad as the tests read it.
struct Seen {
  bool background;
  int x, y;
  std::string texture;
  std::optional<std::array<double, 4>> color;
  int mask;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::array<double, 4> box(const orvane::Rectangle& r) { return {r.x, r.y, r.get_width(), r.get_height()}; }

std::ostream& operator<<(std::ostream& out, const Seen& q) {
  out << (q.background ? "BG " : "FG ") << q.texture << " at " << q.x << "," << q.y << " mask " << q.mask;
  if (q.color) out << " colour " << (*q.color)[0] << "," << (*q.color)[1] << "," << (*q.color)[2];
  return out;
}

const std::array<double, 4> kShade{0.5, 0.5, 0.5, 1};

class ChunkQuadsTest : public WorldTestBase {
 protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    options.woolColour = [](const std::string& name) -> std::optional<std::array<double, 3>> {
      if (name == "red") return std::array<double, 3>{1, 0, 0};
      if (name == "light green") return std::array<double, 3>{0.5, 1, 0.5};
      return std::nullopt;
    };
  }

  // Chunk (2, 12): blocks 16 to 23 by 96 to 103.
  void set(int x, int y, const std::string& fg, const std::string& bg = "air") {
    BlockData* cell = world->createChunk(x >> 3, y >> 3)->getBlock(x & 7, y & 7, true);
    cell->fg = BlockId(fg);
    cell->bg = BlockId(bg);
  }
  std::vector<Seen> build(int cx = 2, int cy = 12) {
    WorldBlockReader blocks(*world);
    ChunkQuads::build(blocks, cx, cy, atlas, options, quads);
    std::vector<Seen> seen;
    for (const ChunkQuad& q : quads) {
      seen.push_back(
          Seen{q.background, static_cast<int>(q.x), static_cast<int>(q.y), std::string(q.texture), q.color, q.mask});
      EXPECT_EQ(box(q.clip), box(atlas.get(q.texture)));
      if (q.mask >= 0) {
        EXPECT_EQ(box(q.maskClip), box(orvane::Rectangle(16 * q.mask, 512, 16, 16)));
      }
    }
    return seen;
  }

  FakeAtlas atlas;
  ChunkQuads::Options options;
  std::vector<ChunkQuad> quads;
};

}  // namespace

TEST_F(ChunkQuadsTest, EmptyChunkHasNoQuads) {
  EXPECT_TRUE(build().empty());
  // Cells that exist but hold air on both layers draw nothing either.
  set(16, 96, "air", "air");
  EXPECT_TRUE(build().empty());
}

TEST_F(ChunkQuadsTest, PositionsAndOrder) {
  // Column by column, each from its lowest row up; the picture's y runs
  // down, so the lowest row is drawn at the bottom.
  set(17, 96, "planks_pine");
  set(16, 103, "planks_pine");
  set(16, 96, "planks_pine", "planks_birch");
  std::vector<Seen> seen = build();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Seen{true, 0, 112, "planks_birch", kShade, 0}));
  EXPECT_EQ(seen[1], (Seen{false, 0, 112, "planks_pine", std::nullopt, 0}));
  EXPECT_EQ(seen[2], (Seen{false, 0, 0, "planks_pine", std::nullopt, 0}));
  EXPECT_EQ(seen[3], (Seen{false, 16, 112, "planks_pine", std::nullopt, 0}));
  // The same again without changes.
  EXPECT_EQ(build(), seen);
}

TEST_F(ChunkQuadsTest, BackgroundIsDrawnOnlyWhereAGapShowsIt) {
  for (int x = 18; x <= 22; ++x) {
    for (int y = 98; y <= 102; ++y) set(x, y, "stone", "stone");
  }
  auto backgroundAt = [&](int x, int y) {
    for (const Seen& q : build()) {
      if (q.background && q.x == 16 * (x - 16) && q.y == 16 * (7 - (y - 96))) return true;
    }
    return false;
  };
  EXPECT_FALSE(backgroundAt(20, 100));
  EXPECT_TRUE(backgroundAt(18, 100)) << "its left neighbour is air";
  set(21, 100, "air", "stone");
  EXPECT_TRUE(backgroundAt(20, 100)) << "the block to the right was removed";
  set(21, 100, "stone", "stone");
  set(20, 100, "air", "stone");
  EXPECT_TRUE(backgroundAt(20, 100)) << "its own foreground was removed";
  // Grass and basalt columns always show the wall behind them.
  set(20, 100, "dirt_grass", "stone");
  EXPECT_TRUE(backgroundAt(20, 100));
  set(20, 100, "stone_basalt_column", "stone");
  EXPECT_TRUE(backgroundAt(20, 100));
  set(20, 100, "dirt", "stone");
  EXPECT_FALSE(backgroundAt(20, 100));
}

TEST_F(ChunkQuadsTest, BorderMasks) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> stoneBackgrounds;
    const char* fgAtCentre;
    int expected;
  };
  // The centre is (20, 100); its background is stone.
  const Case cases[] = {
      {"air all round", {}, "air", 15},
      {"walls all round", {{21, 100}, {19, 100}, {20, 101}, {20, 99}}, "air", 0},
      {"wall to the right", {{21, 100}}, "air", 11},
      {"wall to the left", {{19, 100}}, "air", 14},
      {"wall above", {{20, 101}}, "air", 7},
      {"wall below", {{20, 99}}, "air", 13},
      {"under grass, air above", {}, "dirt_grass", 7},
  };
  for (const Case& c : cases) {
    set(20, 100, c.fgAtCentre, "stone");
    for (auto [x, y] : c.stoneBackgrounds) set(x, y, "air", "stone");
    std::vector<Seen> seen = build();
    ASSERT_FALSE(seen.empty()) << c.name;
    const Seen* centre = nullptr;
    for (const Seen& q : seen) {
      if (q.background && q.x == 64 && q.y == 48) centre = &q;
    }
    ASSERT_NE(centre, nullptr) << c.name;
    EXPECT_EQ(centre->mask, c.expected) << c.name;
    for (auto [x, y] : c.stoneBackgrounds) set(x, y, "air", "air");
  }

  // A kind without borders always uses mask 0; the foreground layer counts
  // its own neighbours, and grass drops its top border.
  set(20, 100, "planks_pine", "air");
  set(21, 100, "dirt");
  set(19, 100, "dirt_grass");
  std::vector<Seen> seen = build();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (Seen{false, 48, 48, "dirt_grass21", std::nullopt, 15 - 4 - 8}));
  EXPECT_EQ(seen[1], (Seen{false, 64, 48, "planks_pine", std::nullopt, 0}));
  EXPECT_EQ(seen[2], (Seen{false, 80, 48, "dirt", std::nullopt, 15 - 1}));
}

TEST_F(ChunkQuadsTest, WithoutBordersQuadsCarryOnlyTheirColour) {
  options.blockBorders = false;
  set(20, 100, "air", "stone");
  set(21, 100, "dirt");
  ASSERT_EQ(build(),
            (std::vector<Seen>{{true, 64, 48, "stone", kShade, -1}, {false, 80, 48, "dirt", std::nullopt, -1}}));
}

TEST_F(ChunkQuadsTest, WoolInItsColour) {
  set(20, 100, "air", "wool");
  set(21, 100, "wool");
  auto* chunk = world->createChunk(2, 12);
  chunk->getBlock(4, 4)->dataBG = orvane::Value::map({{"type", "red"}});
  chunk->getBlock(5, 4)->dataFG = orvane::Value::map({{"type", "light green"}});
  std::vector<Seen> seen = build();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Seen{true, 64, 48, "wool", std::array<double, 4>{0.5, 0, 0, 1}, 0}));
  EXPECT_EQ(seen[1], (Seen{false, 80, 48, "wool", std::array<double, 4>{0.5, 1, 0.5, 1}, 0}));

  // Without a colour, or with one the palette lacks, wool is plain (and
  // darkened in the background).
  chunk->getBlock(4, 4)->dataBG = orvane::Value::map({{"type", "tartan"}});
  chunk->getBlock(5, 4)->dataFG = orvane::Value();
  seen = build();
  EXPECT_EQ(seen[0], (Seen{true, 64, 48, "wool", kShade, 0}));
  EXPECT_EQ(seen[1], (Seen{false, 80, 48, "wool", std::nullopt, 0}));
}

TEST_F(ChunkQuadsTest, LeavesOverTrunksAndBadTextures) {
  set(19, 100, "leaves_orange");
  set(20, 100, "wood_orange");
  set(21, 100, "leaves_orange_flower");
  std::vector<Seen> seen = build();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], (Seen{false, 64, 48, "wood_orange", std::nullopt, 0}));
  EXPECT_EQ(seen[2], (Seen{false, 64, 48, "leaves_orange", std::nullopt, -1})) << "the overlay has no mask";

  // A texture the atlas lacks costs that quad only, with a line in the log;
  // the overlay is not tried.
  set(20, 100, "wood_orange", "stone");
  atlas.lacking = {"wood_orange"};
  orvane::LogCapture log;
  seen = build();
  EXPECT_TRUE(log.contains("(world) Bad texture: wood_orange (FG is wood_orange)"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], (Seen{true, 64, 48, "stone", kShade, 15}));
  atlas.lacking = {"stone"};
  log.clear();
  seen = build();
  EXPECT_TRUE(log.contains("(world) Bad texture: stone (BG is stone)"));
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ChunkQuadsTest, NeighboursAcrossChunkBorders) {
  // Chunk (2, 12)'s left column sees the column of chunk (1, 12).
  set(16, 100, "dirt");
  set(15, 100, "dirt");
  set(16, 103, "dirt");
  set(16, 104, "dirt");
  std::vector<Seen> seen = build();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].mask, 15 - 1);
  EXPECT_EQ(seen[1].mask, 15 - 8);
}
